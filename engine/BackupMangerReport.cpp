// CBackupManger: the head of a backup's HTML report, with the job's values, and the marker where
// the run's lines go.
#include "engine/BackupManger.h"

#include "engine/CurrentJob.h"
#include "engine/JobOutputPath.h"
#include "engine/ReportLines.h"
#include "foundation/AppPaths.h"
#include "foundation/Formatting.h"
#include "foundation/RunLog.h"
#include "resources/ResourceIds.h"

namespace {

const char g_szBackupInfoMarker[] = "<!--$BackupInfo$-->";
const char g_szBackupStMarker[] = "<!--$BackupSt$-->";
// Where the size line's value goes once the run has written the backup.
const char g_szBackupSizeMarker[] = "<!--$BackupSize$-->";

// Values other than 1 and 2 are reported as no protection.
UINT ProtectionText(int nProtection)
{
    switch (nProtection) {
    case 1:
        return IDS_REPORT_ZIP_PASSWORD;
    case 2:
        return IDS_REPORT_BLOWFISH;
    default:
        return IDS_REPORT_NO_PROTECTION;
    }
}

}  // namespace

// Starts the report anew from the template. The size and free space lines are kept in a form that
// ReportWrittenSize and ReportDestinationFreeSpace can later find by their text and replace.
void CBackupManger::WriteBackupReport()
{
    CCurrentJob& project = GetCurrentJob();
    m_report.LoadTemplate(GetAppFilePath("Pagrel.dll"), "report_reg_b.html");
    m_report.SetMarker(g_szBackupInfoMarker);
    AddLabelledLine(m_report, IDS_REPORT_JOB_NAME, project.GetName());
    AddLabelledLine(m_report, IDS_REPORT_JOB_DATE, project.GetProjectDate());
    AddLabelledLine(m_report, IDS_REPORT_JOB_TIME, project.GetProjectTime());
    AddLabelledLine(m_report, IDS_REPORT_JOB_DESCRIPTION, project.GetDescription());
    m_report.AddLine("");
    AddLabelledLine(m_report, IDS_REPORT_OUTPUT_FILE, project.GetOwnBackupPath());
    AddLabelledLine(m_report, IDS_REPORT_BACKUP_TYPE, project.GetBackupModeText());
    if (project.m_nStorage == CProjectData::storageOneFile) {
        CString strStorage;
        strStorage.Format("%s %d", (LPCSTR)LoadText(IDS_REPORT_ONE_FILE), project.m_nArchiveOption);
        AddLabelledLine(m_report, IDS_REPORT_STORAGE, strStorage);
    } else if (project.m_nStorage == CProjectData::storageVolumeSet) {
        AddLabelledLine(m_report, IDS_REPORT_STORAGE, LoadText(IDS_REPORT_VOLUME_SET));
    }
    AddLabelledLine(m_report, IDS_REPORT_MEDIA_KIND, project.GetDestinationKindText());
    m_report.AddLine(LoadText(IDS_REPORT_SIZE) + " " + g_szBackupSizeMarker);
    // Empty means that the size marker still stands in the report, which ReportWrittenSize relies
    // on for its first call.
    m_strReportedSize.Empty();
    AddLabelledLine(m_report, IDS_REPORT_PROTECTION, LoadText(ProtectionText(project.m_nProtection)));
    // The stored text must be exactly the line added, or the later replacement finds nothing.
    m_strReportedFreeSpace = FreeSpaceLine();
    m_report.AddLine(m_strReportedFreeSpace);
    if (project.m_nMediaKind == CProjectData::mediaDisc && project.m_bDiscIsFolder)
        m_report.AddLine(LoadText(IDS_REPORT_DISC_FOLDER));
    // From here on lines go to the second marker, below the job's values.
    m_report.SetMarker(g_szBackupStMarker);
    // A new report has to show notices again that an earlier one already carried.
    m_reportedNotices.clear();
}

CString CBackupManger::FreeSpaceLine()
{
    CCurrentJob& project = GetCurrentJob();
    // A drive that does not answer has no free space to tell.
    const CString strValue = project.IsDestinationReachable() ? FormatFileSize(project.GetDestinationFreeSpace())
                                                             : LoadText(IDS_SIZECALC_UNREACHABLE);
    return LoadText(IDS_REPORT_FREE_SPACE) + " " + EscapeReportText(strValue);
}

// Does nothing before WriteBackupReport has stored a line. The remembered text changes only when a
// replacement took place, so it keeps matching what the report holds.
void CBackupManger::ReportDestinationFreeSpace()
{
    const CString strLine = FreeSpaceLine();
    if (!m_strReportedFreeSpace.IsEmpty() && m_report.Replace(m_strReportedFreeSpace, strLine) > 0)
        m_strReportedFreeSpace = strLine;
}

void CBackupManger::ReportRecoveryNotices(const CStringArray& notices)
{
    for (INT_PTR i = 0; i < notices.GetSize(); ++i) {
        // The set's insert tells whether the text is new; a notice passed in again, in this call
        // or a later one, is added once per report.
        if (!m_reportedNotices.insert((LPCSTR)notices[i]).second)
            continue;
        m_report.AddLine("");
        AddTextLine(m_report, notices[i]);
    }
}

// Besides logging, keeps the cause and flags it as already logged.
void CBackupManger::LogFailureCause(LPCSTR pszCause)
{
    LogPrintf("%s", pszCause);
    m_strFailureCause = pszCause;
    m_bFailureCauseLogged = TRUE;
}

void CBackupManger::ReportWrittenSize()
{
    ReportWrittenSize(GetWrittenBackupSize(GetCurrentJob()));
}

// Can be called repeatedly, each call replacing the size shown before.
void CBackupManger::ReportWrittenSize(ULONGLONG uBytes)
{
    CString strSize = ByteCountText(uBytes);
    CString strLine = LoadText(IDS_REPORT_SIZE) + " " + strSize;
    // The first call fills in the marker, whose label is already in the line. Later calls swap the
    // whole line, label included, since a bare size could also match other text in the report. If
    // 100 was written first and 250 follows, label plus 100 becomes label plus 250.
    if (m_strReportedSize.IsEmpty())
        m_report.Replace(g_szBackupSizeMarker, strSize);
    else
        m_report.Replace(m_strReportedSize, strLine);
    m_strReportedSize = strLine;
}
