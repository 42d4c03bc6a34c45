// The burn dialog's tests: the stand-in writers with one drive S:, the system's CD-ROM drive of the
// test environment, which reads back what was written; the disc preferences; the Pentra dialog.
#pragma once

#include "foundation/Globals.h"
#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/ResourceModule.h"
#include "platform/StandInDiscWriters.h"
#include "platform/StandInWriteJob.h"
#include "transfer/BurnDlg.h"
#include "transfer/tests/TransferTestSupport.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

const char kDiscRoot[] = "S:\\";

class BurnDlgTest : public ::testing::Test
{
protected:
    BurnDlgTest() : m_resources("Pentra.dll"), m_saved(ReadPreferences())
    {
        CStandInDiscWriters::Register();
        UseDrive(CStandInDrive::mediaDVDRW);
        CStandInWriteJob::EmptyFolder(kDiscRoot);
        CStandInDiscWriters::Get().SetFaults(CStandInWriterFaults());
        CStandInDiscWriters::Get().TakeCalls();
        SetPreferences({0, 1, 0, 0, 0, 0});
        m_folder.WriteBytes("backup.zbm", std::string(70000, 'z') + "end of backup");
        m_folder.WriteBytes("backup.001", std::string(5000, '1'));
        m_folder.WriteBytes("backup.002", std::string(3000, '2'));
        m_folder.WriteBytes("Restore.exe", "the restore program");
        m_folder.WriteBytes("data.bf0", "enciphered");
    }
    ~BurnDlgTest() override
    {
        SetPreferences(m_saved);
        CStandInDiscWriters::Get().SetHold(FALSE);
        CStandInDiscWriters::Get().SetFaults(CStandInWriterFaults());
        CStandInWriteJob::EmptyFolder(kDiscRoot);
        CStandInDiscWriters::Get().UseSystemDrives();
    }

    // The disc preferences: finalize, Joliet, image cache, under-run protection, import sessions,
    // and a free name for a file the imported sessions hold already.
    struct DiscPreferences
    {
        int nFinalize, nJoliet, nCache, nBurnProof, nImport, nImportRename;
    };
    static DiscPreferences ReadPreferences()
    {
        const CSettings& s = GetGlobals().m_settings;
        return {s.m_nCDWXP_FinalizeDisc, s.m_nCDWXP_IncludeJoliet, s.m_nCDWXP_CacheImage,
                s.m_nCDWXP_UseBurnProof, s.m_nCDWXP_ImportSessions, s.m_nCDWXP_ImportSessionsR};
    }
    static void SetPreferences(const DiscPreferences& p)
    {
        CSettings& s = GetGlobals().m_settings;
        s.m_nCDWXP_FinalizeDisc = p.nFinalize;
        s.m_nCDWXP_IncludeJoliet = p.nJoliet;
        s.m_nCDWXP_CacheImage = p.nCache;
        s.m_nCDWXP_UseBurnProof = p.nBurnProof;
        s.m_nCDWXP_ImportSessions = p.nImport;
        s.m_nCDWXP_ImportSessionsR = p.nImportRename;
    }

    // Drive 0 is S: with a medium of the type; the tray is closed.
    static void UseDrive(long nMediaType, BOOL bCanErase = TRUE)
    {
        CStandInDrive drive;
        drive.m_strName = "S";
        drive.m_strVendor = "ZELVO";
        drive.m_strModel = "DVD-RW Folder";
        drive.m_strFolder = kDiscRoot;
        drive.m_nMediaType = nMediaType;
        drive.m_nCapacity = 100 * 1024 * 1024;
        drive.m_bCanErase = bCanErase;
        drive.m_bUnderrunProtection = TRUE;
        CStandInDiscWriters::Get().SetDrives({drive});
    }

    // A dialog that writes the backup file with the control; no pauses at the tray.
    void Prepare(CBurnDlg& dlg, BOOL bDvd)
    {
        dlg.m_bUseDVD = bDvd;
        dlg.m_nWriterDrive = 0;
        dlg.m_strDriveName = "S";
        dlg.m_strSourceFile = m_folder.PathOf("backup.zbm").c_str();
        dlg.m_nSizeToWrite = 70013;
        dlg.m_dwTrayPauseMs = 0;
    }

    // Runs the dialog with a script for its window (none: it must end by itself).
    INT_PTR Run(CBurnDlg& dlg, std::function<void(HWND)> script = nullptr)
    {
        CModalDriver driver(script ? script : [](HWND) {});
        INT_PTR nResult = dlg.DoModal();
        EXPECT_TRUE(driver.Finish());
        return nResult;
    }

    static std::string OnDisc(const std::string& name) { return ReadWholeFile(kDiscRoot + name); }
    std::string Source(const std::string& name) const { return m_folder.ReadBytes(name); }

    // The logged calls of one DISPID, or of all when dispid is empty.
    static std::vector<std::string> Calls(const std::string& prefix)
    {
        std::vector<std::string> calls;
        for (const CString& call : CStandInDiscWriters::Get().TakeCalls()) {
            if (std::string(call).rfind(prefix, 0) == 0)
                calls.push_back((LPCSTR)call);
        }
        return calls;
    }

    CTestResourceModule m_resources;
    TempFolder m_folder;
    DiscPreferences m_saved;
};
