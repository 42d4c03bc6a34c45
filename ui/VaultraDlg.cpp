#include "ui/VaultraDlg.h"

#include "engine/RunOptions.h"
#include "foundation/RunLog.h"
#include "foundation/StartArgument.h"
#include "resources/ResourceIds.h"
#include "transfer/UpdateCheck.h"

CVaultraDlg::CVaultraDlg(CWnd* pParent)
    : CDialog(IDD_VAULTRA_DIALOG, pParent), m_wCheckProgramUpdates(1), m_pUpdateThread(nullptr),
      m_pUpdateNote(nullptr), m_hIcon(::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_VAULTRA))),
      m_strBackupToOpen(GetStartArgument().GetPath())
{
}

CVaultraDlg::~CVaultraDlg()
{
    delete m_pUpdateNote;
}

BEGIN_MESSAGE_MAP(CVaultraDlg, CDialog)
    ON_WM_DESTROY()
    ON_MESSAGE(WM_UPDATE_NOT_FETCHED, OnUpdateNotFetched)
    ON_MESSAGE(WM_UPDATE_DOWNLOADED, OnUpdateDownloaded)
END_MESSAGE_MAP()

void CVaultraDlg::ShowHomePage()
{
}

BOOL CVaultraDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    // This window cannot run a job yet: an unattended start must still end by itself rather than
    // leave a scheduled job waiting on a window nobody sees.
    const RunOptions& options = GetRunOptions();
    if (options.bUnattended && options.bExitAfterJob) {
        LogPrintf("Unattended run of job \"%s\" ended: this version cannot run jobs yet", (LPCSTR)options.strJobName);
        PostMessage(WM_COMMAND, IDCANCEL);
    }
    return TRUE;
}
