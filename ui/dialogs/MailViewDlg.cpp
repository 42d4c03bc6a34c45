/*
 * Lists the messages of a mail folder file and shows, exports or prints them. FillList stores each
 * message's index value as item data, and ReadMessageText uses it to read the record and its text
 * again, so m_file stays open as long as the dialog. ShowMessage writes the text to a temporary
 * .eml file for the HTML view; m_strShownFile names that file, and print and preview do nothing
 * while it is empty. The Cancel id is the export button here, so closing ends with IDOK.
 */
#include "ui/dialogs/MailViewDlg.h"

#include "foundation/AppPaths.h"
#include "foundation/FileUtils.h"
#include "foundation/RunLog.h"
#include "items/Dbx5Exception.h"
#include "items/DbxFileHeader.h"
#include "items/DbxIndexTree.h"
#include "items/DbxIndexedRecord.h"
#include "items/DbxMessageText.h"
#include "mfc/FileDialog.h"
#include "mfc/PromptLayer.h"
#include "mfc/WaitCursor.h"
#include "mfc/WinApp.h"
#include "platform/HtmlPreviewWnd.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/CancelButtonAction.h"
#include "ui/dialogs/PlaceholderList.h"

#include <algorithm>

namespace {

// How many names are tried for the shown message before it is not shown.
const int kShownNames = 100;

const DWORD kMailListStyle = 0x50800009;
// Fields of a message's index record.
const int kFieldReceived = 0x02;
const int kFieldText = 0x04;
const int kFieldSubject = 0x08;
const int kFieldSender = 0x0D;
const int kFieldAccount = 0x1A;
const char kNameCharsLeftOut[] = ":\\/*?<>|";

CString ReceivedText(const CDbxIndexedRecord& record)
{
    DWORD nLength = 0;
    const BYTE* pBytes = record.GetString(kFieldReceived, nLength);
    // Fewer bytes than a FILETIME needs cannot be a date; the column then stays empty.
    if (pBytes == nullptr || nLength < sizeof(FILETIME))
        return CString();
    FILETIME ft, local;
    // Copied instead of cast, since a pointer into record bytes need not be aligned for a
    // FILETIME.
    memcpy(&ft, pBytes, sizeof(ft));
    SYSTEMTIME st;
    if (!::FileTimeToLocalFileTime(&ft, &local) || !::FileTimeToSystemTime(&local, &st))
        return CString();
    // Turns 24 hours into 12: hour 0 gives 12 AM, 12 gives 12 PM and 15 gives 3 PM, so 4 March
    // 2003 at 15:05 reads "03/04/2003 03:05 PM".
    int nHour = st.wHour % 12 == 0 ? 12 : st.wHour % 12;
    CString strText;
    strText.Format("%02d/%02d/%04d %02d:%02d %s", st.wMonth, st.wDay, st.wYear, nHour, st.wMinute,
                   st.wHour < 12 ? "AM" : "PM");
    return strText;
}

}  // namespace

BEGIN_MESSAGE_MAP(CMailViewDlg, CResizableDialog)
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_BN_CLICKED(IDC_MAILVIEW_PRINT, OnPrint)
    ON_BN_CLICKED(IDC_MAILVIEW_PREVIEW, OnPreview)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_MAILVIEW_LIST, OnItemChanged)
END_MESSAGE_MAP()

CMailViewDlg::CMailViewDlg(CWnd* pParentWnd)
    : CResizableDialog(IDD_MAIL_VIEW, pParentWnd), m_bFileOpen(FALSE), m_nMessageCount(0)
{
}

CMailViewDlg::~CMailViewDlg()
{
    // OnDestroy normally closes the file and clears the flag; this covers a dialog whose window
    // was never destroyed that way, without closing twice.
    if (m_bFileOpen)
        m_file.Close();
}

BOOL CMailViewDlg::OnInitDialog()
{
    CResizableDialog::OnInitDialog();
    m_buttons.Attach(this, {IDC_MAILVIEW_PRINT, IDC_MAILVIEW_PREVIEW, IDCANCEL, IDOK});
    if (CreateListOverPlaceholder(m_list, this, IDC_MAILVIEW_LIST_PLACE, kMailListStyle, IDC_MAILVIEW_LIST)) {
        m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
        m_list.InsertColumn(LoadText(IDS_MAILVIEW_COLUMN_FROM), 100);
        m_list.InsertColumn(LoadText(IDS_MAILVIEW_COLUMN_SUBJECT), 150);
        m_list.InsertColumn(LoadText(IDS_MAILVIEW_COLUMN_ACCOUNT), 100);
        m_list.InsertColumn(LoadText(IDS_MAILVIEW_COLUMN_DATE), 100);
    } else {
        LogPrintf("Failed to create view folders XCtrllist");
    }
    if (m_html.m_hWnd == nullptr) {
        CRect rcView = PlaceholderRect(this, IDC_MAILVIEW_VIEW_PLACE);
        GetDlgItem(IDC_MAILVIEW_VIEW_PLACE)->ShowWindow(SW_HIDE);
        m_html.CreateHtmlWnd(rcView, this, IDC_MAILVIEW_VIEW, WS_BORDER);
        m_html.Navigate2("about:blank");
    }
    // Only the buttons and the count are anchored; the list and the HTML view are placed by
    // ArrangeViews at each change of size.
    AddAnchor(IDOK, kBottomRight);
    AddAnchor(IDCANCEL, kBottomRight);
    AddAnchor(IDC_MAILVIEW_PRINT, kBottomLeft);
    AddAnchor(IDC_MAILVIEW_PREVIEW, kBottomLeft);
    AddAnchor(IDC_MAILVIEW_COUNT, kTopRight);
    CenterWindow(CWnd::FromHandle(::GetDesktopWindow()));
    ArrangeViews();
    // On screen before the folder is read, so a long read or an error box from FillList has the
    // dialog behind it.
    ShowWindow(SW_SHOW);

    // Sharing is not denied, so other programs can keep using the folder file. If it does not
    // open, the dialog stays up with no rows and a count of 0.
    if (m_file.Open(m_strFolderFile, CFile::modeRead | CFile::shareDenyNone)) {
        m_bFileOpen = TRUE;
        FillList();
    }
    CString strCount;
    strCount.Format("%d Message(s)", m_nMessageCount);
    SetDlgItemText(IDC_MAILVIEW_COUNT, strCount);
    // Export waits for the first item change, where OnItemChanged enables it.
    GetDlgItem(IDCANCEL)->EnableWindow(FALSE);
    SetDlgItemText(IDC_MAILVIEW_TEXT1, m_strText1);
    SetDlgItemText(IDC_MAILVIEW_TEXT2, m_strText2);
    SetDlgItemText(IDC_MAILVIEW_TEXT3, m_strText3);
    return TRUE;
}

void CMailViewDlg::FillList()
{
    try {
        CDbxFileHeader header;
        header.Read(m_file);
        // Taken from the header before any record is read, so after an error halfway the count
        // shown can exceed the rows listed.
        m_nMessageCount = (int)header.GetMessageCount();
        if (m_nMessageCount == 0 || m_list.m_hWnd == nullptr)
            return;
        CDbxIndexTree index(m_file, header.GetMessageRoot(), header.GetMessageCount());
        for (DWORD i = 0; i < index.GetCount(); i++) {
            CDbxIndexedRecord record(m_file, index.GetValue(i));
            // The item data ties the row to its record independently of the row's number.
            int nRow = m_list.AddItem(record.GetText(kFieldSender), (DWORD_PTR)index.GetValue(i));
            m_list.SetItemText(record.GetText(kFieldSubject), nRow, 1);
            m_list.SetItemText(record.GetText(kFieldAccount), nRow, 2);
            m_list.SetItemText(ReceivedText(record), nRow, 3);
        }
    } catch (const CDbx5Exception& e) {
        // What was read before stays listed.
        ShowReaderError(e.GetText());
    }
}

void CMailViewDlg::ShowReaderError(LPCSTR lpszText)
{
    LogPrintf("Failed to read the mail folder %s : %s", (LPCSTR)m_strFolderFile, lpszText);
    CString strMessage;
    AfxFormatString1(strMessage, IDS_MAILVIEW_READ_FAILED, lpszText);
    CPromptLayer::MessageBox(strMessage, nullptr, MB_OK | MB_ICONERROR, m_hWnd);
}

void CMailViewDlg::OnSize(UINT nType, int cx, int cy)
{
    CResizableDialog::OnSize(nType, cx, cy);
    // Size messages can arrive before OnInitDialog has made the view, and ArrangeViews moves it
    // without a test of its own.
    if (m_html.m_hWnd != nullptr)
        ArrangeViews();
}

void CMailViewDlg::ArrangeViews()
{
    CRect rc;
    GetClientRect(&rc);
    // Splits what the margins leave into two halves with a gap of 20. A client area of 500 by 410
    // leaves 70 to 370 in height, halves of 150: the list covers 70 to 210 and the view 230 to
    // 370. The lower bound of 0 keeps a very small window from giving negative heights.
    rc.DeflateRect(10, 70, 10, 40);
    int nHalf = rc.Height() / 2;
    if (m_list.m_hWnd != nullptr)
        m_list.MoveWindow(rc.left, rc.top, rc.Width(), std::max(0, nHalf - 10));
    m_html.MoveWindow(rc.left, rc.bottom - nHalf + 10, rc.Width(), std::max(0, nHalf - 10));
}

BOOL CMailViewDlg::PreTranslateMessage(MSG* pMsg)
{
    // Escape is taken here because as the Cancel command it would start an export.
    return CloseOnEscape(*this, pMsg, IDOK) || CResizableDialog::PreTranslateMessage(pMsg);
}

void CMailViewDlg::OnClose()
{
    EndDialog(IDOK);
}

void CMailViewDlg::OnDestroy()
{
    // The view goes first, so that it no longer has the shown file in use when m_shown is emptied.
    if (m_html.m_hWnd != nullptr)
        m_html.DestroyWindow();
    if (m_bFileOpen) {
        m_file.Close();
        m_bFileOpen = FALSE;
    }
    m_shown.DeleteAll();
    m_strShownFile.Empty();
}

void CMailViewDlg::OnItemChanged(NMHDR* pHeader, LRESULT* pResult)
{
    *pResult = 0;
    const NMLISTVIEW* pView = reinterpret_cast<const NMLISTVIEW*>(pHeader);
    // Moving from row 2 to row 5 also reports row 2 losing its selection, which is passed over.
    // While several rows are selected the message shown last stays in view.
    if (pView->iItem >= 0 && (pView->uNewState & LVIS_SELECTED) != 0 && m_list.GetSelectedCount() == 1)
        ShowMessage(pView->iItem);
    GetDlgItem(IDCANCEL)->EnableWindow(TRUE);
}

BOOL CMailViewDlg::ReadMessageText(int nRow, CString& strText)
{
    if (!m_bFileOpen)
        return FALSE;
    try {
        CDbxIndexedRecord record(m_file, (DWORD)m_list.GetItemData(nRow));
        // A record without a text field fails silently; only a reader error brings up a message.
        if (!record.HasField(kFieldText))
            return FALSE;
        CDbxMessageText text(m_file, record.GetValue(kFieldText));
        text.RemoveCR();
        strText = CString(text.GetText(), (int)text.GetLength());
        return TRUE;
    } catch (const CDbx5Exception& e) {
        ShowReaderError(e.GetText());
        return FALSE;
    }
}

void CMailViewDlg::ShowMessage(int nRow)
{
    CString strText;
    // Read before the old file is given up, so after a failure the previous message stays in view
    // and can still be printed.
    if (!ReadMessageText(nRow, strText))
        return;
    m_shown.DeleteAll();
    m_strShownFile.Empty();
    // In the temporary folder every program shares: the file is made new, a name that holds
    // another's file passed over for the next number.
    CString strBase = GetTempFilePath("");
    int nDot = strBase.ReverseFind('.');
    // Cuts the extension only if the last dot lies in the file name: "C:\a\x.tmp" becomes
    // "C:\a\x", while "C:\a.b\x" stays whole.
    if (nDot > strBase.ReverseFind('\\'))
        strBase = strBase.Left(nDot);
    CString strFile;
    // Tries the base name with .eml, then with 1 to 99 before the extension.
    for (int n = 0; n < kShownNames && strFile.IsEmpty(); ++n) {
        CString strName = strBase + ".eml";
        if (n > 0)
            strName.Format("%s%d.eml", (LPCSTR)strBase, n);
        // A failure with the file present means the name is in use, so the next is tried. If no
        // such file exists, the write itself failed and other names would hardly do better.
        if (WriteNewTextFile(strName, strText))
            strFile = strName;
        else if (::GetFileAttributesA(strName) == INVALID_FILE_ATTRIBUTES)
            return;
    }
    if (strFile.IsEmpty())
        return;
    m_shown.Add(strFile);
    m_html.Navigate2(strFile);
    // Set last, as this is what lets print and preview go ahead.
    m_strShownFile = strFile;
}

void CMailViewDlg::OnCancel()
{
    if (m_list.m_hWnd == nullptr)
        return;
    // One message is saved under a name the person picks; several go into a folder under names
    // made from their subjects.
    UINT nSelected = m_list.GetSelectedCount();
    if (nSelected == 1)
        ExportOne(m_list.GetFirstSelected());
    else if (nSelected > 1)
        ExportSeveral();
}

CString CMailViewDlg::FileNameOfSubject(const CString& strSubject)
{
    CString strName;
    for (int i = 0; i < strSubject.GetLength(); i++) {
        // "Re: a/b" becomes "Re ab". A subject made up only of these characters gives an empty
        // name.
        if (strchr(kNameCharsLeftOut, strSubject[i]) == nullptr)
            strName += strSubject[i];
    }
    return strName;
}

void CMailViewDlg::ExportOne(int nRow)
{
    CString strName = FileNameOfSubject(m_list.GetItemText(nRow, 1));
    int nDot = strName.ReverseFind('.');
    // Whatever follows the last dot gives way to the new extension: "notes.txt" is proposed as
    // "notes.eml".
    if (nDot >= 0)
        strName = strName.Left(nDot);
    strName += ".eml";
    CWnd* pMain = AfxGetMainWnd();
    CFileDialog dialog(FALSE, "eml", strName, OFN_EXPLORER | OFN_OVERWRITEPROMPT, "e-mail (*.eml)|*.eml||",
                       pMain != nullptr ? pMain->m_hWnd : m_hWnd);
    if (dialog.DoModal() != IDOK)
        return;
    CString strPath = dialog.GetPathName();
    CWaitCursor wait;
    CString strText;
    if (!ReadMessageText(nRow, strText))
        return;
    if (!WriteTextFile(strPath, strText))
        ShowExportFailed(strPath);
}

void CMailViewDlg::ShowExportFailed(const CString& strPath)
{
    CString strMessage;
    AfxFormatString1(strMessage, IDS_MAILVIEW_EXPORT_FAILED, strPath);
    CPromptLayer::MessageBox(strMessage, nullptr, MB_OK | MB_ICONERROR, m_hWnd);
}

void CMailViewDlg::ExportSeveral()
{
    CString strFolder;
    if (!CPromptLayer::BrowseForFolder(m_hWnd, "", BIF_RETURNONLYFSDIRS, strFolder) || strFolder.IsEmpty())
        return;
    if (strFolder[strFolder.GetLength() - 1] != '\\')
        strFolder += "\\";
    CWaitCursor wait;
    for (int nRow = m_list.GetNextItem(-1, LVNI_SELECTED); nRow >= 0; nRow = m_list.GetNextItem(nRow, LVNI_SELECTED)) {
        CString strName = FileNameOfSubject(m_list.GetItemText(nRow, 1));
        // The extension is added only where missing, whatever its case: "notes.EML" stays,
        // "notes.txt" becomes "notes.txt.eml".
        if (strName.GetLength() < 4 || strName.Right(4).CompareNoCase(".eml") != 0)
            strName += ".eml";
        // Messages often share a subject and no overwrite question is asked here, so each path
        // goes through UniqueFileName.
        CString strPath = UniqueFileName(strFolder + strName);
        CString strText;
        // The first message that fails ends the whole export; files written before it remain.
        if (!ReadMessageText(nRow, strText))
            return;
        if (!WriteTextFile(strPath, strText)) {
            ShowExportFailed(strPath);
            return;
        }
    }
}

std::unique_ptr<CHtmlPrintSink> CMailViewDlg::ChoosePrinter()
{
    PRINTDLGA pd = {};
    pd.lStructSize = sizeof(pd);
    pd.hwndOwner = m_hWnd;
    // Page ranges and selections are not offered, and copies and collating are left to the printer
    // driver, so this code prints the pages just once.
    pd.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE;
    BOOL bChosen = CPromptLayer::PrintDialog(pd);
    // The dialog allocates both blocks for its caller, so they are freed here whether or not a
    // printer was chosen.
    if (pd.hDevMode != nullptr)
        ::GlobalFree(pd.hDevMode);
    if (pd.hDevNames != nullptr)
        ::GlobalFree(pd.hDevNames);
    if (!bChosen || pd.hDC == nullptr)
        return nullptr;
    return std::make_unique<CPrinterPrintSink>(pd.hDC);
}

void CMailViewDlg::OnPrint()
{
    // What gets printed is the content of the HTML view, so a selected row is not enough: a
    // message must have been shown.
    if (m_list.m_hWnd == nullptr || m_list.GetFirstSelected() < 0 || m_strShownFile.IsEmpty())
        return;
    std::unique_ptr<CHtmlPrintSink> pSink = ChoosePrinter();
    if (!pSink)
        return;
    CWaitCursor wait;
    // The subject goes along as the title; a result of 0 pages counts as failure.
    if (m_html.PrintPages(*pSink, m_list.GetItemText(m_list.GetFirstSelected(), 1)) == 0)
        CPromptLayer::MessageBox(LoadText(IDS_MAILVIEW_PRINT_FAILED), nullptr, MB_OK | MB_ICONERROR, m_hWnd);
}

void CMailViewDlg::OnPreview()
{
    if (m_list.m_hWnd == nullptr || m_list.GetFirstSelected() < 0 || m_strShownFile.IsEmpty())
        return;
    CHtmlPreviewWnd preview;
    // The preview works on the live view itself, and so on the message shown there.
    preview.DoModal(m_html, this, LoadText(IDS_PREVIEW_CAPTION), LoadText(IDS_PREVIEW_PAGE));
}
