// CMailViewDlg: the messages of one Outlook Express mail folder file (".dbx"), read with the .dbx
// reader: a list of the messages on top, the selected message below as plain text, and print,
// print preview and export as ".eml" files. The opener sets the folder file and the three texts
// shown at the top. The export button carries the Cancel id; Escape and the close box close.
//
// The reader's errors never leave the dialog's handlers: the messages read before one stay
// listed and the error is shown. The message on view is a temporary ".eml" file, deleted when the
// next one is shown and when the dialog closes. User-interface thread.
#pragma once

#include "classlib/HtmlCtrl.h"
#include "controls/CheckListCtrl.h"
#include "engine/WrittenFiles.h"
#include "mfc/File.h"
#include "platform/HtmlPrintSink.h"
#include "platform/ResizableDialog.h"
#include "ui/dialogs/StandardButtons.h"

#include <memory>

class CMailViewDlg : public CResizableDialog
{
public:
    explicit CMailViewDlg(CWnd* pParentWnd = nullptr);
    ~CMailViewDlg() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The export button (its id is the Cancel id).
    void OnCancel() override;

    CString m_strFolderFile;   // the .dbx file
    CString m_strText1;        // controls 1221, 1225 and 1226
    CString m_strText2;
    CString m_strText3;

    int GetMessageCount() const { return m_nMessageCount; }
    const CString& GetShownFile() const { return m_strShownFile; }
    CHtmlCtrl& GetView() { return m_html; }

protected:
    // Where Print sends the pages: the printer the user chooses (NULL: cancelled).
    virtual std::unique_ptr<CHtmlPrintSink> ChoosePrinter();

    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPrint();
    afx_msg void OnPreview();
    afx_msg void OnItemChanged(NMHDR* pHeader, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void FillList();
    void ArrangeViews();
    void ShowMessage(int nRow);
    // The message's text, CRs removed; FALSE (the reader's message shown) when it cannot be read,
    // or when the message has none.
    BOOL ReadMessageText(int nRow, CString& strText);
    void ExportOne(int nRow);
    void ExportSeveral();
    void ShowReaderError(LPCSTR lpszText);
    void ShowExportFailed(const CString& strPath);
    static CString FileNameOfSubject(const CString& strSubject);

    CCheckListCtrl m_list;
    CHtmlCtrl m_html;
    CFile m_file;
    BOOL m_bFileOpen;
    int m_nMessageCount;
    CString m_strShownFile;
    CWrittenFiles m_shown;   // the file shown, removed only while it is still the one written
    CStandardButtons m_buttons;
};
