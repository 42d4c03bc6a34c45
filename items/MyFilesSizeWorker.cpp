// CMyFilesItem: the worker that totals the size of what is ticked, for the selection summary.
#include "items/MyFilesItem.h"

#include "controls/ShellFolderRecord.h"
#include "engine/CurrentJob.h"
#include "engine/ItemErrors.h"
#include "engine/SummaryWindow.h"
#include "items/AttachedTree.h"
#include "mfc/FileFind.h"
#include "mfc/WinThread.h"

#include <mmsystem.h>

namespace {

const DWORD g_dwSummaryInterval = 1000;

}  // namespace

int CMyFilesItem::StartSizeThread()
{
    // This return comes before the stop, so a worker already running is left to go on.
    if (m_pSummaryWindow == nullptr || m_pSummaryWindow->GetSizingState() == 1)
        return itemOk;
    StopSizeThread();
    // A stop request can outlast the worker it was meant for; left set, it would end the new
    // worker at its first item.
    m_stopEvent.Reset();
    m_runningEvent.Set();
    m_uSizeTotal = 0;
    m_nSizeCount = 0;
    m_sizeFilter.Clear();
    m_dwLastUpdate = ::timeGetTime();
    // Created suspended so that m_bAutoDelete is off and m_pWorker is set before the worker can
    // finish; otherwise MFC could delete the thread object while this item still points to it.
    CWinThread* pThread = AfxBeginThread(&CMyFilesItem::SizeThreadProc, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (pThread == nullptr) {
        m_runningEvent.Reset();
        return itemAbortScan;
    }
    pThread->m_bAutoDelete = FALSE;
    m_pWorker = pThread;
    pThread->ResumeThread();
    return itemOk;
}

void CMyFilesItem::StopSizeThread()
{
    if (m_runningEvent.IsSet()) {
        m_stopEvent.Set();
        m_runningEvent.Wait(INFINITE);
    }
    // The worker uses this item's members until it returns, so its handle is waited on before the
    // thread object, which this item owns, is deleted.
    if (m_pWorker != nullptr) {
        ::WaitForSingleObject(m_pWorker->m_hThread, INFINITE);
        delete m_pWorker;
        m_pWorker = nullptr;
    }
}

UINT CMyFilesItem::SizeThreadProc(LPVOID pParam)
{
    static_cast<CMyFilesItem*>(pParam)->RunSizeWorker();
    return 0;
}

void CMyFilesItem::RunSizeWorker()
{
    BOOL bDone = TRUE;
    if (m_hTree != nullptr) {
        CAttachedTree tree(m_hTree);
        for (HTREEITEM hItem = tree->GetRootItem(); hItem != nullptr && bDone; hItem = tree->GetNextItemEx(hItem)) {
            if (m_stopEvent.IsSet()) {
                bDone = FALSE;
                break;
            }
            auto pRecord = reinterpret_cast<CShellFolderRecord*>(tree->GetItemData(hItem));
            if (!tree->IsItemCheckedOrSubChecked(hItem) || pRecord == nullptr)
                continue;
            // With neither file entries nor child items the tree cannot say what lies below, so
            // the disk is read. Otherwise the item's own entries are counted and its children get
            // their own turn in this loop, so no folder counts twice.
            if (pRecord->GetFileCount() == 0 && tree->GetChildItem(hItem) == nullptr) {
                bDone = AddFolderSize(pRecord->GetPath());
                continue;
            }
            for (int i = 0; i < pRecord->GetFileCount() && bDone; ++i) {
                CShellFileEntry* pEntry = pRecord->GetFileEntry(i);
                if (m_stopEvent.IsSet())
                    bDone = FALSE;
                else if (pEntry->IsChecked())
                    CountFile(pEntry->m_strPath, pEntry->m_uSize);
            }
        }
    }
    // The forced update shows what was counted since the last timed one; a stopped run leaves its
    // partial totals unreported here.
    if (bDone)
        UpdateSummary(TRUE);
    m_stopEvent.Reset();
    m_runningEvent.Reset();
}

void CMyFilesItem::CountFile(const CString& strPath, ULONGLONG uSize)
{
    if (m_sizeFilter.IsIncluded(strPath) != 0) {
        ++m_nSizeCount;
        m_uSizeTotal += uSize;
    }
    UpdateSummary(FALSE);
}

BOOL CMyFilesItem::AddFolderSize(const CString& strFolder)
{
    CString strPattern = strFolder;
    // "C:\" and "C:" both give "C:\*.*".
    strPattern.TrimRight('\\');
    strPattern += "\\*.*";
    CFileFind finder;
    BOOL bMore = finder.FindFile(strPattern);
    while (bMore) {
        if (m_stopEvent.IsSet())
            return FALSE;
        // CFileFind describes a file only after this call, and FALSE means that the current one is
        // the last, so it is still handled below.
        bMore = finder.FindNextFile();
        if (finder.IsDots())
            continue;
        if (finder.IsDirectory()) {
            // FALSE comes only from a stop and unwinds the whole recursion; a folder that cannot
            // be opened adds nothing and gives TRUE.
            if (!finder.MatchesMask(FILE_ATTRIBUTE_REPARSE_POINT) && !AddFolderSize(finder.GetFilePath()))
                return FALSE;
            continue;
        }
        CountFile(finder.GetFilePath(), finder.GetLength());
    }
    return TRUE;
}

void CMyFilesItem::UpdateSummary(BOOL bForce)
{
    DWORD dwNow = ::timeGetTime();
    // The unsigned difference survives the timer's wrap: from 0xFFFFFF00 to 0x00000300 is 1024 ms,
    // over the interval.
    if (!bForce && dwNow - m_dwLastUpdate <= g_dwSummaryInterval)
        return;
    m_dwLastUpdate = dwNow;
    CSelectionSummary& summary = GetCurrentJob().GetSummary();
    summary.SetCategoryTotals(m_uSizeTotal, summaryCategory, "");
    summary.SetCategoryCount(m_nSizeCount, summaryCategory, "");
    summary.SetCategorySelected(TRUE, summaryCategory, "");
    if (m_pSummaryWindow != nullptr)
        m_pSummaryWindow->RefreshSummary();
}
