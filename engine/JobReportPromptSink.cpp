#include "engine/JobReportPromptSink.h"

#include "engine/BackupManger.h"
#include "engine/RunOptions.h"
#include "mfc/PromptLayer.h"

void CJobReportPromptSink::Log(const CPromptQuestion& q)
{
    CRunLogPromptSink::Log(q);
    if (GetRunOptions().bUnattended)
        GetBackupManager().m_report.AddLine(CPromptLayer::Describe(q));
}
