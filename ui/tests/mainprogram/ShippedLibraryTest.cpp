// The program as the build leaves it: Vaultra.exe and the libraries beside it in its own folder of
// the build tree, never copies. The Pentra.dll there carries this build's restore program, and a
// self-extracting backup the program makes from that folder opens in the restore program.
#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "engine/ReportFiles.h"
#include "foundation/Settings.h"
#include "mfc/testkit/ProgramRun.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/WindowDriver.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "ui/tests/MainPreferences.h"
#include "ui/tests/mainprogram/ProgramJobSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char kShippedJob[] = "Shipped Docs";
// The restore program in the user interface library.
const UINT kStubResource = 283;
const char kExtractCaption[] = "Zelvo Self-extractor";
const char kRestoreCaption[] = "Zelvo V4.0 (4.0.480)";

// The restore program the library beside the program carries; empty when it carries none.
std::string CarriedStub()
{
    HMODULE hLibrary = ::LoadLibraryExA((TestProgramFolder() + "\\Pentra.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (hLibrary == nullptr)
        return "";
    std::string bytes;
    if (HRSRC hFound = ::FindResourceA(hLibrary, MAKEINTRESOURCEA(kStubResource), "SFX_EXE")) {
        HGLOBAL hLoaded = ::LoadResource(hLibrary, hFound);
        const void* pData = hLoaded != nullptr ? ::LockResource(hLoaded) : nullptr;
        if (pData != nullptr)
            bytes.assign((const char*)pData, ::SizeofResource(hLibrary, hFound));
    }
    ::FreeLibrary(hLibrary);
    return bytes;
}

}  // namespace

TEST(ShippedLibrary, PentraBesideTheProgramCarriesThisBuildsRestoreProgram)
{
    const std::string built = ReadWholeFile(TestProgramFolder() + "\\..\\extractor\\Vaultrex.exe");
    ASSERT_FALSE(built.empty()) << "no restore program in the build tree";
    const std::string carried = CarriedStub();
    ASSERT_FALSE(carried.empty()) << "the Pentra.dll beside Vaultra.exe carries no restore program";
    EXPECT_TRUE(carried == built) << "the carried restore program is not this build's (" << carried.size()
                                  << " bytes against " << built.size() << ")";
}

TEST(ShippedLibrary, ASelfExtractingBackupOfTheProgramInItsFolderOpensInTheRestoreProgram)
{
    FreshPreferences preferences;
    CTestResourceModule pentra("Pentra.dll");
    // Outside the Windows temporary folder, which backups leave out.
    TempFolder source("C:\\");
    TempFolder destination;
    source.MakeFolder("Docs");
    ASSERT_TRUE(source.WriteBytes("Docs\\letter.txt", std::string(5000, 'l')));
    CSettings settings;
    MakeQuietSettings(settings);
    settings.Save();
    RemoveProjectFolder(kShippedJob);

    CCurrentJob& job = GetCurrentJob();
    job.ResetToDefaults();
    job.m_strName = kShippedJob;
    job.m_strFolder = destination.Path().c_str();
    job.m_nStorage = CProjectData::storageOneFile;
    job.m_strBackupFileName = "Shipped Docs.zbm";
    job.SetValidateAfterBackup(FALSE);
    job.m_bSelfExtracting = TRUE;
    job.BuildBackupFileName();
    ASSERT_TRUE(SaveCurrentJob());
    ASSERT_TRUE(SaveMyFilesTick(source.PathOf("Docs")));
    const std::string sfx = (LPCSTR)job.GetSelfExtractorPath();
    {
        ProgramRun run(TestProgramFolder() + "\\Vaultra.exe", std::string("-e -job \"") + kShippedJob + "\" -quick",
                       TestProgramFolder());
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(run.WaitForExit()) << "the job waits for a person";
        EXPECT_EQ(0u, run.ExitCode()) << ReadWholeFile((LPCSTR)GetBackupSkinPath(job));
    }
    const std::string made = ReadWholeFile(sfx);
    ASSERT_FALSE(made.empty()) << "no self-extracting backup at " << sfx << "\n"
                               << ReadWholeFile((LPCSTR)GetBackupSkinPath(job));
    const std::string stub = CarriedStub();
    EXPECT_TRUE(!stub.empty() && made.compare(0, stub.size(), stub) == 0)
        << "the self-extractor does not start with the restore program";

    // Started as a person starts it: Extract opens the backup in the main restore dialog.
    {
        ProgramRun restore(sfx, "", destination.Path());
        ASSERT_TRUE(restore.Started());
        HWND hExtract = restore.WaitForWindow(IDC_VAULTREX_EXTRACT_PROGRESS, kExtractCaption);
        ASSERT_NE(nullptr, hExtract) << "the self-extractor shows no extraction dialog";
        PostClick(hExtract, IDOK);
        HWND hMain = restore.WaitForWindow(IDC_VAULTREX_PAGES, kRestoreCaption);
        ASSERT_NE(nullptr, hMain) << "the backup did not open in the restore program";
        ::PostMessageA(hMain, WM_CLOSE, 0, 0);
        EXPECT_TRUE(restore.WaitForExit());
    }
    RemoveProjectFolder(kShippedJob);
    GetCurrentJob().ResetToDefaults();
}
