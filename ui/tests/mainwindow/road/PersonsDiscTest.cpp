// A person's disc backup larger than one disc in the real main dialog, with the program's own disc
// writer over the stand-in writer of the CD-ROM drive S: (a small disc): the road of the pages, the
// size check that plans the backup over several discs, each next disc asked for and each disc
// written into the drive's folder; then the restore road from those discs, each put back when the
// restore asks for it, the files byte for byte.
#include "ui/tests/mainwindow/road/PersonsRoadFixture.h"

#include "mfc/PromptResponder.h"
#include "engine/DiscServices.h"
#include "engine/ReportLines.h"
#include "foundation/FileUtils.h"
#include "foundation/Formatting.h"
#include "platform/StandInDiscWriters.h"
#include "platform/StandInWriteJob.h"
#include "transfer/DiscErrorTexts.h"
#include "transfer/DiscWriterServices.h"
#include "ui/wizard/Page_RestoreFolders.h"
#include "ui/wizard/Page_RestoreProgress.h"

#include <commctrl.h>

#include <functional>
#include <mutex>
#include <thread>

namespace {

const char kDrive[] = "S:\\";
const char kJob[] = "Discs";

// A person at the drive with a stack of discs. Asked for the next disc, the written disc comes
// out (each part file the program wrote keeps a shelf folder of its own: one part a disc) and a
// blank one goes in, and the person answers: the program loads the disc itself. Asked for a part
// by the restore, the disc in the drive goes back to the shelf and the disc with that part goes
// in. Other questions: the backup to open and the restore options; a person whose write fails
// also reads its messages. Anything else fails the test.
class DiscChanger : public CPromptResponder
{
public:
    DiscChanger(const std::string& shelf, int nDrive, const std::string& openPath, bool bReadsMessages = false)
        : m_shelf(shelf), m_nDrive(nDrive), m_openPath(openPath), m_bReadsMessages(bReadsMessages)
    {
    }

    void Answer(CPromptQuestion& q) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_asked.push_back(q.strId.IsEmpty() ? std::string((LPCSTR)q.strText) : std::string((LPCSTR)q.strId));
        if (q.strId == "InsertMedia") {
            m_insertTexts.push_back((LPCSTR)q.strText);
            // The first next-disc prompt (the second prompt) may be answered with the written disc
            // still in the drive.
            if (!(m_bLeavesDiscIn && m_insertTexts.size() == 2))
                ShelveDisc();
            if (m_onInsert)
                m_onInsert(m_insertTexts.size());
            q.nAnswer = m_insertTexts.size() == m_nCancelAt ? IDCANCEL : IDOK;
        } else if (q.strId == "DiskPrompt") {
            m_diskTexts.push_back((LPCSTR)q.strText);
            q.nAnswer = LoadDiscFor(q.strText) ? IDOK : IDCANCEL;
            q.strReply = kDrive;
        } else if (q.strId == "RestoreOptions") {
            q.nAnswer = IDOK;
        } else if (m_bReadsMessages && q.kind == promptMessageBox) {
            q.nAnswer = IDOK;
        } else if (q.kind == promptOpenFile) {
            q.paths = {CString(m_openPath.c_str())};
            q.nAnswer = IDOK;
        } else {
            ADD_FAILURE() << "Unexpected question: " << (LPCSTR)CPromptLayer::Describe(q);
        }
    }
    void Refused(const CPromptQuestion& q, LPCSTR pszReason) override
    {
        ADD_FAILURE() << pszReason << ": " << (LPCSTR)CPromptLayer::Describe(q);
    }

    std::vector<std::string> Asked()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_asked;
    }
    std::vector<std::string> DiskTexts()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_diskTexts;
    }
    std::vector<std::string> InsertTexts()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_insertTexts;
    }
    // The person answers the first next-disc prompt without taking the written disc out.
    void LeavesTheDiscInOnce() { m_bLeavesDiscIn = true; }
    // The person gives up at prompt number n (from 1).
    void CancelsAt(size_t nPrompt) { m_nCancelAt = nPrompt; }
    // Something that happens at the drive as the person answers prompt number n (from 1).
    void OnInsert(std::function<void(size_t)> action) { m_onInsert = std::move(action); }
    // The part files on the shelf, sorted.
    std::vector<std::string> Shelved() { return ListNames(m_shelf, "*"); }

    static std::vector<std::string> ListNames(const std::string& folder, const char* pszPattern)
    {
        std::set<std::string> names;
        WIN32_FIND_DATAA data;
        HANDLE hFind = ::FindFirstFileA((folder + "\\" + pszPattern).c_str(), &data);
        if (hFind != INVALID_HANDLE_VALUE) {
            do {
                if (data.cFileName[0] != '.')
                    names.insert(data.cFileName);
            } while (::FindNextFileA(hFind, &data));
            ::FindClose(hFind);
        }
        return std::vector<std::string>(names.begin(), names.end());
    }

private:
    void ShelveDisc()
    {
        for (const std::string& name : ListNames(kDrive, "Discs.*")) {
            const std::string disc = m_shelf + "\\" + name;
            ::CreateDirectoryA(disc.c_str(), nullptr);
            EXPECT_TRUE(::MoveFileExA((kDrive + name).c_str(), (disc + "\\" + name).c_str(), MOVEFILE_REPLACE_EXISTING |
                                                                                             MOVEFILE_COPY_ALLOWED))
                << name << " error " << ::GetLastError();
        }
    }
    bool LoadDiscFor(const CString& strQuestion)
    {
        for (const std::string& name : ListNames(m_shelf, "*")) {
            if (strQuestion.Find(name.c_str()) < 0)
                continue;
            ShelveDisc();
            const std::string disc = m_shelf + "\\" + name;
            return ::MoveFileExA((disc + "\\" + name).c_str(), (kDrive + name).c_str(), MOVEFILE_COPY_ALLOWED) &&
                   ::RemoveDirectoryA(disc.c_str());
        }
        ADD_FAILURE() << "No disc holds what is asked for: " << (LPCSTR)strQuestion;
        return false;
    }

    std::mutex m_lock;
    std::string m_shelf;
    int m_nDrive;
    std::string m_openPath;
    bool m_bReadsMessages;
    bool m_bLeavesDiscIn = false;
    size_t m_nCancelAt = 0;
    std::function<void(size_t)> m_onInsert;
    std::vector<std::string> m_asked;
    std::vector<std::string> m_diskTexts;
    std::vector<std::string> m_insertTexts;
};

// The person answers the prompts while this lives.
class Answering
{
public:
    explicit Answering(std::shared_ptr<CPromptResponder> pPerson)
        : m_pOld(CPromptLayer::SetResponder(std::move(pPerson))), m_oldMode(CPromptLayer::SetMode(CPromptLayer::modeScripted))
    {
    }
    ~Answering()
    {
        CPromptLayer::SetMode(m_oldMode);
        CPromptLayer::SetResponder(m_pOld);
    }
    Answering(const Answering&) = delete;
    Answering& operator=(const Answering&) = delete;

private:
    std::shared_ptr<CPromptResponder> m_pOld;
    CPromptLayer::Mode m_oldMode;
};

class PersonsDiscTest : public PersonsRoadTest
{
protected:
    void SetUp() override
    {
        // The writer's drives are there before the main dialog lists them.
        CStandInDiscWriters::Register();
        CStandInDiscWriters& writers = CStandInDiscWriters::Get();
        writers.UseSystemDrives();
        std::vector<CStandInDrive> drives = writers.GetDrives();
        for (size_t i = 0; i < drives.size(); ++i) {
            if (drives[i].m_strName == "S")
                m_nDrive = (int)i;
        }
        if (m_nDrive >= 0) {
            ForgetDiscs();
            // A small disc, its room for the photos a part of 2.4 of them.
            drives[m_nDrive].m_nCapacity = kDiscSize + CStandInWriteJob::FolderBytes(kDrive);
            drives[m_nDrive].m_nMediaType = CStandInDrive::mediaCDRW;
            writers.SetDrives(drives);
        }
        PersonsRoadTest::SetUp();
        if (HasFatalFailure())
            return;
        if (m_nDrive < 0)
            GTEST_SKIP() << "the test environment has no CD-ROM drive S:";
        // The program's own disc writer behind the engine.
        SetDiscServices(&GetDiscWriterServices());
        RemoveProjectFolder(kJob);
    }
    void TearDown() override
    {
        CStandInDiscWriters::Get().SetFaults(CStandInWriterFaults());
        PersonsRoadTest::TearDown();
        ForgetDiscs();
        RemoveProjectFolder(kJob);
        CStandInDiscWriters::Get().UseSystemDrives();
    }

    static void ForgetDiscs()
    {
        for (const std::string& name : DiscChanger::ListNames(kDrive, "Discs.*"))
            ::DeleteFileA((kDrive + name).c_str());
    }

    // Home, project and backup "Discs", the CD/DVD kind with the writer's drive S:, the photos ticked, no
    // validation, and into the progress page, whose size check is answered OK; onDiscPage runs
    // while the disc page shows.
    void RunDiscRoad(const std::function<void()>& onDiscPage = nullptr)
    {
        ClickHomeBackup();
        ASSERT_EQ((UINT)IDD_PAGE_PROJECT_SETTINGS, Current());
        // The backup's name follows the job's only when its box is ticked; the person names both.
        TypeInto(PageWnd(IDD_PAGE_PROJECT_SETTINGS), IDC_PSET_JOB_NAME, kJob);
        TypeInto(PageWnd(IDD_PAGE_PROJECT_SETTINGS), IDC_PSET_BACKUP_NAME, kJob);
        ASSERT_TRUE(ClickBar(IDC_PAGES_NEXT));
        ASSERT_EQ((UINT)IDD_PAGE_MEDIA_TYPE, Current());
        CPage_MediaType* pMedia = PageOf<CPage_MediaType>(IDD_PAGE_MEDIA_TYPE);
        ASSERT_NE(nullptr, pMedia);
        HWND hDiscRadio = ::GetDlgItem(pMedia->m_hWnd, IDC_MTYPE_DISC);
        CRect radio;
        ::GetClientRect(hDiscRadio, radio);
        ASSERT_TRUE(ClickAt(hDiscRadio, POINT{6, radio.Height() / 2}));
        PumpPending();
        HWND hDisc = pMedia->GetMediaPages().GetPageDlgHandle(IDD_PAGE_MEDIA_DISC);
        ASSERT_NE(nullptr, hDisc);
        ASSERT_TRUE(::IsWindowVisible(hDisc));
        EXPECT_EQ(0, GetControlText(hDisc, IDC_MDISC_DRIVES).Find("S:"));
        Shot("disc_road_156_media");
        if (onDiscPage)
            onDiscPage();
        ASSERT_TRUE(ClickBar(IDC_PAGES_NEXT));
        EXPECT_EQ(CString(kDrive), GetCurrentJob().GetDestinationFolder());

        ASSERT_EQ((UINT)IDD_PAGE_PROGRAMS, Current());
        CPage_Programs* pData = PageOf<CPage_Programs>(IDD_PAGE_PROGRAMS);
        ASSERT_NE(nullptr, pData);
        ASSERT_TRUE(ClickTreeItem(pData->GetTree().m_hWnd, WizardTest::FindEntry(pData->GetTree(), categoryRoot)));
        ASSERT_TRUE(ClickTreeItem(pData->GetTree().m_hWnd, WizardTest::FindEntry(pData->GetTree(), categoryMyFiles)));
        PumpPending();
        ASSERT_EQ((UINT)IDD_PAGE_BACKUP_FOLDERS, Current());
        RoadSupport::TickFolder(*PageOf<CPage_BackupFolders>(IDD_PAGE_BACKUP_FOLDERS)->GetTree(),
                                std::string(kSource) + "\\Photos");
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(ClickBar(IDC_PAGES_NEXT));
        ASSERT_EQ((UINT)IDD_PAGE_BACKUP_SETTINGS, Current());
        HWND hSettings = PageWnd(IDD_PAGE_BACKUP_SETTINGS);
        if (IsDlgButtonChecked(hSettings, IDC_SETTINGS_VALIDATE) == BST_CHECKED) {
            ASSERT_TRUE(ClickControl(hSettings, IDC_SETTINGS_VALIDATE));
        }
        RunIntoProgress("disc_road_size_check");
    }

    // The road, while the person closes the writing window once its write has failed: it waits
    // for the person then, on the engine's thread.
    void RunDiscRoadClosingTheFailedWrite()
    {
        const CString strClose = LoadText(IDS_BURN_CLOSE);
        std::thread person([&strClose] {
            HWND hBurn = nullptr;
            PollUntil(
                [&] {
                    hBurn = ::FindWindowA(nullptr, "Writing the Backup to Disc");
                    return hBurn != nullptr && ::IsWindowEnabled(::GetDlgItem(hBurn, IDC_BURN_CANCEL)) &&
                           GetControlText(hBurn, IDC_BURN_CANCEL) == strClose;
                },
                60000);
            if (hBurn != nullptr)
                ClickControl(hBurn, IDC_BURN_CANCEL);
        });
        RunDiscRoad();
        person.join();
    }

    // Home, the restore road: the backup on the disc in the drive opened, the drive's folders
    // ticked below the backup's root, restored below the folder.
    void RestoreFromDiscs(const std::string& target)
    {
        ASSERT_TRUE(ClickControl(PageWnd(IDD_PAGE_BACKUP_PROGRESS), IDC_BPROG_HOME));
        PumpPending();
        HWND hButton = ::GetDlgItem(PageWnd(IDD_PAGE_HOME), IDC_HOME_RESTORE);
        CRect rect;
        ::GetClientRect(hButton, rect);
        ASSERT_TRUE(ClickAt(hButton, POINT{rect.Width() / 2, rect.Height() / 2}));
        PumpPending();
        ASSERT_EQ((UINT)IDD_PAGE_RESTORE_INFO, Current());
        ASSERT_TRUE(ClickControl(PageWnd(IDD_PAGE_RESTORE_INFO), IDC_RINFO_OPEN));
        EXPECT_EQ(CString(kJob), GetControlText(PageWnd(IDD_PAGE_RESTORE_INFO), IDC_RINFO_NAME));
        ASSERT_TRUE(ClickBar(IDC_PAGES_NEXT));
        ASSERT_EQ((UINT)IDD_PAGE_RESTORE_ITEMS, Current());
        ASSERT_TRUE(ClickControl(PageWnd(IDD_PAGE_RESTORE_ITEMS), IDC_RITEMS_TO_FOLDERS));
        PumpPending();
        ASSERT_EQ((UINT)IDD_PAGE_RESTORE_FOLDERS, Current());
        CFolderTree* pTree = PageOf<CPage_RestoreFolders>(IDD_PAGE_RESTORE_FOLDERS)->GetTree();
        ASSERT_NE(nullptr, pTree);
        HTREEITEM hDrive = pTree->GetChildItem(pTree->GetRootItem());
        ASSERT_NE(nullptr, hDrive);
        ASSERT_TRUE(ClickAt(pTree->m_hWnd, TreeBoxPoint(pTree->m_hWnd, hDrive)));
        PumpPending();
        ASSERT_TRUE(pTree->IsItemChecked(hDrive));
        HWND hFolders = PageWnd(IDD_PAGE_RESTORE_FOLDERS);
        ::SendDlgItemMessageA(hFolders, IDC_RFOLD_MODE, CB_SETCURSEL, CPage_RestoreFolders::modeBelow, 0);
        SendCommand(hFolders, IDC_RFOLD_MODE, CBN_SELCHANGE);
        TypeInto(hFolders, IDC_RFOLD_FOLDER, target.c_str());
        Shot("disc_road_153_folders");
        ASSERT_TRUE(ClickBar(IDC_PAGES_NEXT));
        ASSERT_EQ((UINT)IDD_PAGE_RESTORE_PROGRESS, Current());
        CPage_RestoreProgress* pProgress = PageOf<CPage_RestoreProgress>(IDD_PAGE_RESTORE_PROGRESS);
        ASSERT_TRUE(PumpUntil([pProgress] { return pProgress->GetResult() != CPage_RestoreProgress::resultNone; },
                              60000));
        EXPECT_EQ(CPage_RestoreProgress::resultDone, pProgress->GetResult());
        Shot("disc_road_175_restored");
    }

    // The disc in the drive S: now: its room and medium.
    void PutDisc(ULONGLONG uRoom, long nMediaType)
    {
        CStandInDiscWriters& writers = CStandInDiscWriters::Get();
        std::vector<CStandInDrive> drives = writers.GetDrives();
        drives[m_nDrive].m_nCapacity = uRoom + CStandInWriteJob::FolderBytes(kDrive);
        drives[m_nDrive].m_nMediaType = nMediaType;
        writers.SetDrives(drives);
    }

    static constexpr ULONGLONG kDiscSize = 100000;
    int m_nDrive = -1;
};

// The photos of the road's tree: 240,000 bytes that do not compress.
const char* const kPhotos[] = {"Photos\\2023\\beach.jpg", "Photos\\2024\\garden.jpg"};

}  // namespace

TEST_F(PersonsDiscTest, ABackupOfThreeDiscsIsWrittenDiscByDiscAndRestoredFromThem)
{
    const std::string shelf = NewFolder("shelf");
    auto pPerson = std::make_shared<DiscChanger>(shelf, m_nDrive, std::string(kDrive) + kJob + ".zbm");
    Answering answering(pPerson);

    RunDiscRoad();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(CPage_BackupProgress::resultPassed, Progress()->GetBackupResult()) << BackupReport();
    EXPECT_TRUE(GetCurrentJob().m_bSpanDiscs) << "the size check did not plan the backup over discs";
    EXPECT_FALSE(GetCurrentJob().m_bCustomSplit) << "the size check ticked the volume size of the discs";
    // The first disc, then each next one, asked for with the insert-medium dialog.
    EXPECT_EQ((std::vector<std::string>{"InsertMedia", "InsertMedia", "InsertMedia"}), pPerson->Asked());
    // Two full discs taken out, the last one in the drive.
    EXPECT_EQ((std::vector<std::string>{"Discs.000", "Discs.001"}), pPerson->Shelved());
    EXPECT_EQ(std::vector<std::string>{"Discs.zbm"}, DiscChanger::ListNames(kDrive, "Discs.*"));
    for (const std::string& part : {shelf + "\\Discs.000\\Discs.000", shelf + "\\Discs.001\\Discs.001"})
        EXPECT_LE(GetFileSize64(part.c_str()), kDiscSize) << part;
    // The finished page counts as the report does: the photos' bytes once, though cut across the
    // discs, the two photos added, the bar at its end.
    const std::string report = BackupReport();
    const std::string bytes = std::string(LoadText(IDS_GATHER_IDENTITY_SIZE)) + " " + (LPCSTR)ByteCountText(240000);
    EXPECT_NE(std::string::npos, report.find(bytes)) << report;
    EXPECT_EQ(ByteCountText(240000), ProgressText(IDC_BPROG_BYTES));
    CString strAdded;
    strAdded.Format("2 %s", (LPCSTR)LoadText(IDS_BPROG_ADDED));
    EXPECT_EQ(strAdded, ProgressText(IDC_BPROG_ADDED));
    HWND hBar = ::GetDlgItem(PageWnd(IDD_PAGE_BACKUP_PROGRESS), IDC_BPROG_BAR);
    EXPECT_EQ(::SendMessageA(hBar, PBM_GETRANGE, FALSE, 0), ::SendMessageA(hBar, PBM_GETPOS, 0, 0));
    Shot("disc_road_136_progress");

    const std::string target = NewFolder("Restored");
    RestoreFromDiscs(target);
    if (HasFatalFailure())
        return;
    for (const char* pszPhoto : kPhotos) {
        const std::string relative = std::string(kSource).substr(3) + "\\" + pszPhoto;
        EXPECT_EQ(ReadWholeFile(std::string(kSource) + "\\" + pszPhoto), ReadWholeFile(target + "\\" + relative))
            << pszPhoto;
    }
    // The restore asked for the discs it needed, each as a disc by the part it holds: several
    // parts may share a disc, so no volume number.
    size_t nDiscs = 0;
    for (const std::string& asked : pPerson->Asked())
        nDiscs += asked == "DiskPrompt" ? 1 : 0;
    EXPECT_GE(nDiscs, 2u);
    for (const std::string& text : pPerson->DiskTexts()) {
        const size_t nPart = text.find("Discs.");
        ASSERT_NE(std::string::npos, nPart) << text;
        const std::string part = text.substr(nPart, 9);
        CString strExpected;
        AfxFormatString1(strExpected, part == "Discs.zbm" ? IDS_MISSING_LAST_PART : IDS_MISSING_DISC, part.c_str());
        EXPECT_EQ(std::string((LPCSTR)strExpected), text);
        EXPECT_EQ(std::string::npos, text.find("disk")) << text;
    }
}

// The strip below the pages gives the room of the disc in the drive, not the size of the unticked
// volume box: a DVD of 4.7 GB as the disc page finds it, then a CD of 300 KB put in before the size
// check, which measures it; and once the check has gathered the files, the size and count it
// showed, on the finished page too.
TEST_F(PersonsDiscTest, TheSummaryStripGivesTheDiscsRoomAndTheSizeChecksFigures)
{
    const ULONGLONG kDvdRoom = 4700000000ull;
    const ULONGLONG kCdRoom = 300 * 1024;
    const std::string shelf = NewFolder("shelf");
    auto pPerson = std::make_shared<DiscChanger>(shelf, m_nDrive, std::string(kDrive) + kJob + ".zbm");
    Answering answering(pPerson);
    PutDisc(kDvdRoom, CStandInDrive::mediaDVDR);
    const CString strDisc = LoadText(IDS_SUMMARY_DISC);
    RunDiscRoad([&] {
        EXPECT_FALSE(GetCurrentJob().m_bCustomSplit);
        CString left[3], right[3];
        StripLines(left, right);
        EXPECT_EQ(strDisc + ", Size per Disk " + FormatFileSize(kDvdRoom), left[2]);
        Shot("disc_road_strip_dvd");
        PutDisc(kCdRoom, CStandInDrive::mediaCDRW);
    });
    if (HasFatalFailure())
        return;
    EXPECT_EQ(CPage_BackupProgress::resultPassed, Progress()->GetBackupResult()) << BackupReport();
    CString left[3], right[3];
    StripLines(left, right);
    EXPECT_EQ(strDisc + ", Size per Disk " + FormatFileSize(kCdRoom), left[2]);
    // "N files" in the size check, "Items: N" in the strip.
    const CString strCount = m_strCheckedCount.Left(m_strCheckedCount.Find(' '));
    EXPECT_FALSE(strCount.IsEmpty());
    EXPECT_EQ(LoadText(IDS_SUMMARY_SIZE) + " " + m_strCheckedSize, right[1]);
    EXPECT_EQ(LoadText(IDS_SUMMARY_ITEMS) + " " + strCount, right[2]);
    Shot("disc_road_strip_finished");
}

// The first disc cannot be written: the person reads why, closes the writing window as it asks,
// and the run ends as failed, saying the files could not be written to the disc.
TEST_F(PersonsDiscTest, AFailedDiscWriteEndsTheRunAsFailedOnceThePersonClosesIt)
{
    auto pPerson = std::make_shared<DiscChanger>(NewFolder("shelf"), m_nDrive, std::string(), true);
    Answering answering(pPerson);
    CStandInWriterFaults faults;
    faults.nWriteErrors = 1;
    faults.nWriteErrorCode = 3;
    faults.nWriteErrorSense = 1021;
    CStandInDiscWriters::Get().SetFaults(faults);

    RunDiscRoadClosingTheFailedWrite();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(CPage_BackupProgress::resultFailed, Progress()->GetBackupResult());
    const std::vector<std::string> asked = pPerson->Asked();
    ASSERT_EQ(3u, asked.size());
    EXPECT_EQ("InsertMedia", asked[0]);
    EXPECT_EQ(0u, asked[1].find("Writing Error: (3)")) << asked[1];
    EXPECT_EQ(std::string(LoadText(IDS_BURN_FAILED)), asked[2]);
    // The report says why, as the writer did: its error and the device's reason after the line.
    const std::string report = BackupReport();
    const size_t nFailed = report.find(LoadText(IDS_BURN_FAILED));
    ASSERT_NE(std::string::npos, nFailed) << report;
    for (const std::string& why : {std::string("Writing Error: (3)"), std::string(CDiscErrorTexts::DeviceError(1021))})
        EXPECT_NE(std::string::npos, report.find(why, nFailed)) << why << "\n" << report;
    // Nothing reached a disc, as the report's size says; the finished page keeps what the run did
    // before the write failed, and says why.
    EXPECT_NE(std::string::npos, report.find(std::string(LoadText(IDS_REPORT_SIZE)) + " 0<")) << report;
    EXPECT_EQ(LoadText(IDS_BPROG_FAILED) + " " + LoadText(IDS_BURN_FAILED), ProgressText(IDC_BPROG_STATUS));
    EXPECT_NE(CString("0"), ProgressText(IDC_BPROG_BYTES));
    EXPECT_EQ(atoi(ProgressText(IDC_BPROG_ITEM)) - 1, atoi(ProgressText(IDC_BPROG_ADDED)))
        << (LPCSTR)ProgressText(IDC_BPROG_ITEM) << ", " << (LPCSTR)ProgressText(IDC_BPROG_ADDED);
}

// The person gives up at the prompt for the second disc: the run ends as failed, and its report
// says it was cancelled there, not that a medium or a file was at fault.
TEST_F(PersonsDiscTest, ARunCancelledAtTheSecondDiscIsReportedAsCancelled)
{
    auto pPerson = std::make_shared<DiscChanger>(NewFolder("shelf"), m_nDrive, std::string(), true);
    pPerson->CancelsAt(2);
    Answering answering(pPerson);
    RunDiscRoad();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(CPage_BackupProgress::resultFailed, Progress()->GetBackupResult());
    EXPECT_EQ((std::vector<std::string>{"InsertMedia", "InsertMedia"}), pPerson->Asked());
    const std::string report = BackupReport();
    CString strCancelled;
    strCancelled.Format(LoadText(IDS_REPORT_MEDIUM_CANCELLED), 2);
    EXPECT_NE(std::string::npos, report.find(strCancelled)) << report;
    EXPECT_EQ(std::string::npos, report.find(LoadText(IDS_REPORT_CANNOT_CREATE))) << report;
}

// The person answers the first next-disc prompt with the written disc still in the drive: the
// program does not write over it, gives it back and asks again, saying why.
TEST_F(PersonsDiscTest, AWrittenDiscLeftInTheDriveIsGivenBackAndAskedForAgain)
{
    const std::string shelf = NewFolder("shelf");
    auto pPerson = std::make_shared<DiscChanger>(shelf, m_nDrive, std::string());
    pPerson->LeavesTheDiscInOnce();
    Answering answering(pPerson);

    RunDiscRoad();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(CPage_BackupProgress::resultPassed, Progress()->GetBackupResult()) << BackupReport();
    const std::vector<std::string> texts = pPerson->InsertTexts();
    ASSERT_EQ(4u, texts.size());
    CString strReason;
    strReason.Format(LoadText(IDS_DISC_HOLDS_PART), "Discs.000");
    EXPECT_EQ(0u, texts[2].find((LPCSTR)strReason)) << texts[2];
    EXPECT_EQ(std::string::npos, texts[1].find((LPCSTR)strReason)) << texts[1];
    EXPECT_EQ((std::vector<std::string>{"Discs.000", "Discs.001"}), pPerson->Shelved());
    for (const std::string& part : {shelf + "\\Discs.000\\Discs.000", shelf + "\\Discs.001\\Discs.001"})
        EXPECT_LE(GetFileSize64(part.c_str()), kDiscSize) << part;
}

// The second disc cannot be written: the run fails, and its report gives the bytes that went onto
// the first disc and each of its lines once.
TEST_F(PersonsDiscTest, AFailedSecondDiscReportsWhatTheFirstOneTook)
{
    const std::string shelf = NewFolder("shelf");
    auto pPerson = std::make_shared<DiscChanger>(shelf, m_nDrive, std::string(), true);
    // The second disc is a bad one.
    pPerson->OnInsert([](size_t nPrompt) {
        if (nPrompt != 2)
            return;
        CStandInWriterFaults faults;
        faults.nWriteErrors = 1;
        faults.nWriteErrorCode = 3;
        faults.nWriteErrorSense = 1021;
        CStandInDiscWriters::Get().SetFaults(faults);
    });
    Answering answering(pPerson);
    RunDiscRoadClosingTheFailedWrite();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(CPage_BackupProgress::resultFailed, Progress()->GetBackupResult());
    ASSERT_EQ((std::vector<std::string>{"Discs.000"}), pPerson->Shelved());
    const std::string report = BackupReport();
    const ULONGLONG uFirst = GetFileSize64((shelf + "\\Discs.000\\Discs.000").c_str());
    ASSERT_GT(uFirst, 0u);
    EXPECT_NE(std::string::npos, report.find(std::string(LoadText(IDS_REPORT_SIZE)) + " " +
                                             (LPCSTR)ByteCountText(uFirst)))
        << report;
    const std::string adding = (LPCSTR)LoadText(IDS_REPORT_ADDING_FILES);
    const size_t nFirst = report.find(adding);
    EXPECT_NE(std::string::npos, nFirst) << report;
    EXPECT_EQ(std::string::npos, report.find(adding, nFirst + 1)) << report;
}
