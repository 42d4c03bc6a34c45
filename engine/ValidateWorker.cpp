/*
 * Tests a backup by reading its entries back and comparing its parts with its catalog, writing
 * nothing to it. Run opens the last part (or the volume set) first, because the trailer and the
 * catalog are read there, then goes down to part 0; for each, OpenPart comes before CheckPart and
 * TestEntries. All of them share one archive object, so one part is closed before the next is
 * opened. Failures add up in m_nFailures and m_bStopped ends the loops; Finish or Abandon then
 * writes the page and tells the job.
 */
#include "engine/ValidateWorker.h"

#include "engine/BackupLock.h"
#include "engine/BackupManger.h"
#include "engine/CatalogFiles.h"
#include "engine/CurrentJob.h"
#include "engine/EngineDialogs.h"
#include "engine/PartIdentity.h"
#include "engine/PathChecks.h"
#include "engine/ReportFiles.h"
#include "engine/TrailerCheck.h"
#include "engine/TrailerRecord.h"
#include "foundation/RunLog.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"
#include "zip/ZipException.h"

// The archive is built on m_setCatalog, which stays unfilled until OpenPart loads a volume set.
// The password starts as the job's and is replaced by the one typed in TestEntry.
CValidateWorker::CValidateWorker(CJobControl& job)
    : m_job(job), m_engine(*job.GetEngine()), m_archive(m_setCatalog, m_engine.GetDiscFolder()),
      m_strPassword(GetCurrentJob().GetPassword())
{
    m_archive.SetCallback(&m_job, CZipActionCallback::cbAll);
    m_archive.SetSpanCallback(m_engine.GetVolumeChangeHandler());
}

// Does nothing when both the archive and its volume file are closed already, so OpenPart,
// TestEntries and Finish can each call it without knowing what ran before.
void CValidateWorker::CloseArchive()
{
    // Read only: nothing of the backup is written, whatever a test met.
    if (!m_archive.IsClosed() || !m_archive.IsClosed(false))
        m_archive.Close(CZipArchive::afAfterException);
}

UINT CValidateWorker::ThreadProc(LPVOID pParam)
{
    CJobControl& job = *static_cast<CJobControl*>(pParam);
    try {
        CValidateWorker worker(job);
        return worker.Run();
    } catch (CException* e) {
        LogPrintf("The validation failed : %s", (LPCSTR)TakeExceptionMessage(e));
    } catch (...) {
        LogPrintf("The validation failed");
    }
    // An exception may leave Run before the job was told of an end, so that is done here. The
    // worker is already destroyed at this point; only the job may be used.
    job.JobFinished(1);
    job.PostStatus(16, 0);
    return 1;
}

void CValidateWorker::ReportFormatted(UINT nStringId, LPCSTR pszValue)
{
    CString strLine;
    AfxFormatString1(strLine, nStringId, pszValue);
    m_engine.m_report.AddLine(strLine);
}

// Takes the report as it stands: lines added after this call do not reach the page.
void CValidateWorker::WritePage()
{
    if (m_engine.m_nValidateOwnMarker != 0)
        WriteTestLogHtml(m_engine.m_report.GetText());
    else
        WriteBackupSkinFile(GetCurrentJob(), m_engine.m_report.GetText());
}

// The end for a backup that cannot be opened. Returns the result OpenPart left (17 for an
// unreadable set catalog), otherwise 1; status 16 carries the failures counted so far, which may
// be 0.
UINT CValidateWorker::Abandon()
{
    CloseArchive();
    m_engine.m_report.AddLine(LoadText(IDS_VERIFY_NOT_POSSIBLE));
    WritePage();
    m_job.JobFinished(1);
    m_job.PostStatus(16, m_nFailures);
    return m_nResult != 0 ? m_nResult : 1;
}

UINT CValidateWorker::Run()
{
    m_job.Reset(0);
    m_job.SetKind(CJobControl::kindVolumeSet);
    m_job.PostProgress(1);
    CString strPath = m_engine.m_strValidatePath;
    BOOL bOneArchive = m_engine.m_nValidateOneArchive != 0;
    CBackupArchive& archive = m_archive;
    if (!bOneArchive) {
        // From here on strPath is the set's folder; the header check, the lock query and OpenPart
        // rely on that.
        CString strFolder = IsExistingFolder(strPath) ? strPath : RemoveExtension(strPath);
        strPath = strFolder;
        // The .bf0 copies of a Blowfish set are tested as they lie: their CRCs are the copies'.
        if (CheckFileFlagByte(JoinPath(strFolder, "main.zbm")))
            archive.SetBlowfishMode(true, "");
        archive.SetVolumeBoundaryMode(0);
    }
    m_engine.m_report.AddLine(LoadText(IDS_VERIFY_START));
    // No open reads a set without its header, whatever its catalog and copies hold; while a run
    // holds the set's lock the header may be that run's still to write.
    if (!bOneArchive && !IsExistingFile(JoinPath(strPath, "main.zbm"))) {
        LogPrintf("The volume set %s has no header", (LPCSTR)strPath);
        m_engine.m_report.AddLine(LoadText(IDS_VERIFY_NO_SET_HEADER));
        if (CBackupLock::IsTaken(strPath))
            m_engine.m_report.AddLine(LoadText(IDS_VERIFY_SET_IN_USE));
        // Counted before Abandon, so that status 16 carries 1 and not 0.
        ++m_nFailures;
        return Abandon();
    }
    int nLastPart = 0;
    CString strStored;
    if (bOneArchive) {
        BYTE record[trailerSize];
        if (!ReadTrailerOfFile(strPath, record)) {
            LogPrintf("Unable to open the backup %s", (LPCSTR)strPath);
            return Abandon();
        }
        // The answer is not needed: without a record the part number is 0 and the password empty,
        // and the file is tested as a single archive.
        ParseTrailerRecord(record, nLastPart, strStored);
    }
    if (!OpenPart(strPath, bOneArchive))
        return Abandon();
    // Needs the last part open, and has to come before the first CheckPart, which looks at
    // m_bCatalog.
    if (bOneArchive && nLastPart > 0)
        ReadCatalog(nLastPart, strStored);
    if (!bOneArchive || nLastPart == 0 || CheckPart(nLastPart, strPath))
        TestEntries(bOneArchive);
    else
        CloseArchive();
    CString strBase = RemoveExtension(strPath);
    // With last part 2 and the base D:\b, the file opened above was part 2; this loop tests
    // D:\b.001 and then D:\b.000. With last part 0 it does not run.
    for (int nPart = nLastPart; bOneArchive && !m_bStopped && nPart > 0;) {
        --nPart;
        CString strPart;
        strPart.Format("%s.%.3d", (LPCSTR)strBase, nPart);
        // A part that is not found is a stop, not a counted failure: Finish still reports the
        // check as failed, though m_nFailures may be 0.
        if (!m_engine.FindVolumeFile(strPart)) {
            m_bStopped = TRUE;
            break;
        }
        if (!OpenPart(strPart, TRUE))
            return Abandon();
        if (CheckPart(nPart, strPart))
            TestEntries(TRUE);
        else
            CloseArchive();
    }
    return Finish();
}

BOOL CValidateWorker::OpenPart(const CString& strPath, BOOL bOneArchive)
{
    CBackupArchive& archive = m_archive;
    m_engine.m_report.AddLine("");
    ReportFormatted(IDS_VERIFY_PART, strPath);
    CloseArchive();
    if (!bOneArchive) {
        archive.SetMode(CBackupArchive::modeVolumeSet);
        archive.SetReadFolder(strPath);
        // Repeats until the catalog loads or the person gives up; the latter leaves 17 for Abandon
        // to return.
        while (!CBackupManger::LoadVolumeSetCatalog(m_setCatalog, strPath)) {
            if (CPromptLayer::MessageBox(LoadText(IDS_CATALOG_RETRY), nullptr, MB_RETRYCANCEL | MB_ICONSTOP) != IDRETRY) {
                m_engine.m_report.AddLine(LoadText(IDS_CATALOG_UNREADABLE));
                CPromptLayer::MessageBox(LoadText(IDS_CATALOG_UNREADABLE), nullptr, MB_OK | MB_ICONSTOP);
                m_nResult = 17;
                return FALSE;
            }
        }
        return TRUE;
    }
    archive.SetMode(CBackupArchive::modeOneArchive);
    try {
        archive.SetAdvanced(1500000, 65536, 32768);
        archive.Open(strPath, CZipArchive::zipOpenReadOnly, 0);
    } catch (CException* e) {
        m_engine.m_report.AddLine(TakeExceptionMessage(e));
        return FALSE;
    }
    // Set after each open, with the password last typed in TestEntry if there was one, so the next
    // part need not ask again. With no password an encrypted entry is left to TestEntry's
    // question.
    if (!m_strPassword.IsEmpty() && !archive.SetPassword(m_strPassword)) {
        m_engine.m_report.AddLine(LoadText(IDS_REPORT_PASSWORD_REFUSED));
        return FALSE;
    }
    return TRUE;
}

void CValidateWorker::TestEntries(BOOL bOneArchive)
{
    CBackupArchive& archive = m_archive;
    int nCount = bOneArchive ? archive.GetCount() : m_setCatalog.GetCount();
    CString strCount;
    strCount.Format("%d", nCount);
    ReportFormatted(IDS_VERIFY_ENTRY_COUNT, strCount);
    ULONGLONG uTotal = 0;
    // The names and sizes are gathered in a pass of their own, as the total has to be known before
    // the first entry moves the progress.
    m_names.RemoveAll();
    for (int i = 0; i < nCount; ++i) {
        CZipFileHeader header;
        archive.GetFileInfo(header, i);
        uTotal += header.m_uUncomprSize;
        m_names.Add(header.GetFileName());
    }
    // The bytes of all parts make the backup's figure: each part adds its own to the count.
    if (m_bCounting) {
        // Parts of 300 and 200 bytes: the first resets the total to 300, the second raises it to
        // 500.
        m_job.AddToTotal(uTotal);
    } else {
        m_job.Reset(uTotal);
        m_bCounting = TRUE;
    }
    m_job.SetKind(CJobControl::kindVolumeSet);
    CString strTotal;
    strTotal.Format("%I64u", uTotal);
    ReportFormatted(IDS_VERIFY_TOTAL_SIZE, strTotal);
    m_job.PostStatus(23, 0);
    for (int i = 0; i < nCount && !m_bStopped; ++i) {
        const CString strShown = ShownName(m_names[i]);
        // The status carries the address of a text that ends with this round, so it is sent and
        // not posted.
        m_job.SendStatus(15, (LPARAM)(LPCSTR)strShown);
        m_job.m_uTotalSoFar = 0;
        if (TestEntry(i)) {
            m_job.SendStatus(25, (LPARAM)(LPCSTR)m_names[i]);
        } else {
            ++m_nFailures;
            ReportFormatted(IDS_VERIFY_FAILED_ENTRY, m_names[i]);
            m_job.SendStatus(24, (LPARAM)(LPCSTR)m_names[i]);
        }
        CZipFileHeader header;
        archive.GetFileInfo(header, i);
        ULONGLONG uCounted = m_job.m_uTotalSoFar;
        // Adds what the test did not count itself: an entry of 1000 bytes that failed after 400
        // steps on by 600, so the progress still comes out at the total. FALSE from Step ends the
        // test.
        if (!m_job.Step(header.m_uUncomprSize > uCounted ? (LONGLONG)(header.m_uUncomprSize - uCounted) : 0))
            m_bStopped = TRUE;
    }
    if (m_bStopped) {
        m_engine.m_report.AddLine("");
        m_engine.m_report.AddLine(LoadText(IDS_VERIFY_NOT_POSSIBLE));
    }
    CloseArchive();
}

void CValidateWorker::ReadCatalog(int nLastPart, const CString& strStoredKey)
{
    // The entries are tested as stored; the catalog of a Blowfish backup is read deciphered, under
    // the password its trailer keeps.
    CBackupArchive& archive = m_archive;
    archive.SetBlowfishMode(!strStoredKey.IsEmpty(), "");
    archive.SetBlowfishKey(strStoredKey);
    // Last part 2 calls for a catalog of 3 volumes, 0 to 2. This also lets CheckPart ask for the
    // volume of each part number Run goes through.
    m_bCatalog = archive.ReadPartsCatalog(m_catalog, GetCurrentJob().GetBackupTempDir()) &&
                 m_catalog.GetVolumeCount() == nLastPart + 1;
    // Put back before any entry is tested, as the tests read the stored bytes.
    archive.SetBlowfishMode(false, "");
    archive.SetBlowfishKey("");
    if (m_bCatalog)
        return;
    LogPrintf("The catalog of %s is missing or does not fit its parts", (LPCSTR)m_engine.m_strValidatePath);
    // One failure, but no end: without the catalog CheckPart lets each part through and its
    // entries are still tested.
    ++m_nFailures;
    ReportFormatted(IDS_VERIFY_FAILED_ENTRY, "index.zdx");
}

// FALSE only for a part of another run, whose entries are then not tested. A missing or wrongly
// sized piece names its file as failed, and the rest of the part is still tested.
BOOL CValidateWorker::CheckPart(int nPart, const CString& strPath)
{
    if (!m_bCatalog)
        return TRUE;
    CBackupArchive& archive = m_archive;
    const CCDTOCItem* pVolume = m_catalog.GetVolume(nPart);
    const CString& strRunId = m_catalog.GetRunId();
    if (!strRunId.IsEmpty() && !IsPartOfRun(archive, strRunId, nPart)) {
        // Nothing in it is this backup's, however well its entries read.
        LogPrintf("%s is not part %d of the run %s", (LPCSTR)strPath, nPart, (LPCSTR)strRunId);
        ++m_nFailures;
        ReportFormatted(IDS_PART_OF_OTHER_RUN, strPath);
        for (int i = 0; i < pVolume->GetFileCount(); ++i)
            NameFailedFile(*pVolume->GetFile(i));
        return FALSE;
    }
    for (int i = 0; i < pVolume->GetFileCount(); ++i) {
        const CCDObject& entry = *pVolume->GetFile(i);
        // The entries are tested as stored: a Blowfish backup's are found under their .bf0 names.
        int nIndex = archive.FindFile(entry.m_strStoredName);
        if (nIndex < 0)
            nIndex = archive.FindFile(entry.m_strStoredName + ".bf0");
        if (nIndex >= 0 && CBackupArchive::HoldsCatalogSize(archive, nIndex, entry.m_nSize))
            continue;
        LogPrintf("The piece %s is missing or not of its size", (LPCSTR)entry.m_strStoredName);
        NameFailedFile(entry);
    }
    return TRUE;
}

// Turns a stored name into the catalog's file name, looked up without a .bf0 ending. When the
// catalog does not know it, the stored name comes back whole, ending included.
CString CValidateWorker::ShownName(const CString& strStored) const
{
    if (!m_bCatalog)
        return strStored;
    CString strName = strStored;
    if (strName.GetLength() > 4 && strName.Right(4).CompareNoCase(".bf0") == 0)
        strName = strName.Left(strName.GetLength() - 4);
    int nNumber = -1, nVolume = -1;
    CCDObject entry;
    if (!m_catalog.FindByName(strName, nNumber, nVolume) || !m_catalog.GetEntry(nNumber, entry))
        return strStored;
    return m_catalog.FileNameOf(entry);
}

// A file with pieces in several parts fails once: the first bad piece enters its upper-case name
// in m_failedFiles, later ones return early. Failures found by TestEntries are counted per entry,
// outside this set.
void CValidateWorker::NameFailedFile(const CCDObject& entry)
{
    CString strFile = m_catalog.FileNameOf(entry);
    CString strKey = strFile;
    strKey.MakeUpper();
    if (!m_failedFiles.insert((LPCSTR)strKey).second)
        return;
    ++m_nFailures;
    ReportFormatted(IDS_VERIFY_FAILED_ENTRY, strFile);
    m_job.SendStatus(24, (LPARAM)(LPCSTR)strFile);
}

// Tries the entry again after each typed password until it is read, fails for another reason, or
// the person cancels. Cancelling fails this entry only; the next one is still tested.
BOOL CValidateWorker::TestEntry(int nEntry)
{
    CBackupArchive& archive = m_archive;
    for (;;) {
        try {
            return archive.TestFile(nEntry, 65536);
        } catch (CException* e) {
            CZipException* pZip = dynamic_cast<CZipException*>(e);
            int iCause = pZip != nullptr ? pZip->m_iCause : 0;
            if (pZip == nullptr || !archive.IsWrongPasswordFault(iCause)) {
                // These two causes end the whole check; other faults fail just this entry.
                if (iCause == CZipException::volumeNotFound || iCause == CZipException::aborted)
                    m_bStopped = TRUE;
                m_engine.m_report.AddLine(TakeExceptionMessage(e));
                return FALSE;
            }
            e->Delete();
        }
        // The count runs over all entries and parts: the first question comes without the
        // wrong-password message, each later one after it.
        if (m_nPasswordTries++ > 0)
            CPromptLayer::MessageBox(LoadText(IDS_WRONG_PASSWORD), nullptr, MB_OK | MB_ICONSTOP);
        CString strPassword, strText;
        AfxFormatString1(strText, IDS_ENTER_PASSWORD, GetFileNamePart(m_engine.m_strValidatePath));
        if (CEngineDialogs::AskPassword(strText, strPassword) != IDOK) {
            m_strPassword.Empty();
            return FALSE;
        }
        m_strPassword = strPassword;
        archive.SetPassword(strPassword);
    }
}

UINT CValidateWorker::Finish()
{
    CloseArchive();
    m_engine.m_report.AddLine("");
    // A check that was stopped does not pass, even with no failure counted.
    BOOL bClean = !m_bStopped && m_nFailures == 0;
    m_engine.m_report.AddLine(LoadText(bClean ? IDS_VERIFY_PASSED : IDS_VERIFY_FAILED));
    // Written before the job is told, so the page is there when the final status arrives.
    WritePage();
    m_job.JobFinished(bClean ? 0 : 1);
    if (bClean) {
        m_job.PostStatus(17, 0);
        return 0;
    }
    m_job.PostStatus(16, m_nFailures);
    return 1;
}
