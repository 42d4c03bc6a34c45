// The media type page and its three pages in the wizard host, with the stand-in DVD writer and the
// test environment's drives (R: removable, S: CD-ROM). Each test sets the writer's drives and the
// job before it makes the host: the CD/DVD page lists the drives once, when it is created.
#pragma once

#include "engine/CurrentJob.h"
#include "mfc/testkit/ResourceModule.h"
#include "platform/StandInDrive.h"
#include "ui/tests/wizardhost/WizardTestHost.h"
#include "ui/wizard/Page_MediaType.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class MediaPagesTest : public ::testing::Test
{
protected:
    MediaPagesTest();
    ~MediaPagesTest() override;

    // A drive of the stand-in writer; its folder is never written by these tests.
    static CStandInDrive Drive(const char* pszName, long nMedia, BOOL bCanErase);
    static void SetWriterDrives(const std::vector<CStandInDrive>& drives);

    // The host with every page made, page 156 shown.
    void CreateHost();
    CPage_MediaType* MediaType() const;
    // The window of the nested page of that template.
    HWND KindPage(UINT nTemplate) const;
    // Clicks the kind's radio button as a person does.
    void ChooseKind(UINT nRadioID);
    // The lines of a combo box of a nested page.
    static std::vector<std::string> ComboLines(HWND hPage, int nID);
    // Chooses a line of a drop-down list as the list reports it.
    static void ChooseLine(HWND hPage, int nID, int nLine);

    CCurrentJob& Job() { return GetCurrentJob(); }

    CTestResourceModule m_pentra{"Pentra.dll"};
    std::unique_ptr<CWizardTestHost> m_pHost;

private:
    CString m_strModulePath;
    int m_nNoCDCheck;
    int m_nEraseCD;
};
