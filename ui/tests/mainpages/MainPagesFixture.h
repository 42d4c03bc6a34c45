// The project settings and backup progress pages in the wizard host, on jobs saved in the test
// prefix's data folder. Each test names its own jobs; the fixture removes every job folder that
// was not there before it, and puts back the preferences and run options it changes.
#pragma once

#include "engine/CurrentJob.h"
#include "mfc/testkit/ResourceModule.h"
#include "ui/tests/wizardhost/WizardTestHost.h"

#include <gtest/gtest.h>

#include <memory>

class MainPagesTest : public ::testing::Test
{
protected:
    MainPagesTest();
    ~MainPagesTest() override;

    // The host with every page made, the page of the template shown.
    void CreateHost(UINT nTemplate);
    HWND PageWnd(UINT nTemplate) const { return m_pHost->PageWnd(nTemplate); }

    // A saved job of that name with a fresh default job's settings; with bReport a backup.html
    // in its folder.
    static void SaveJob(LPCSTR pszName, BOOL bReport = FALSE);
    // A click on the control, then the text typed key by key.
    static void TypeIntoControl(HWND hPage, int nID, LPCSTR pszText);

    CCurrentJob& Job() { return GetCurrentJob(); }

    CTestResourceModule m_pentra{"Pentra.dll"};
    std::unique_ptr<CWizardTestHost> m_pHost;

private:
    CStringArray m_jobsBefore;
    CString m_strModulePath;
    int m_nShowTip1;
};
