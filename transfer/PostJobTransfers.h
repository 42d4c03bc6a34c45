// CPostJobTransfers: the transfer subsystem's side of the steps after a job, which the program
// installs into the engine (SetPostJobServices): the self-extractor builder and its table reader,
// the FTP transfer dialog for uploads and the notification mail over SMTP.
#pragma once

#include "engine/PostJobServices.h"

class CPostJobTransfers : public CPostJobServices
{
public:
    int BuildSelfExtractor(UINT nStubId, const CStringArray& files, LPCSTR pszTarget, PFN_SFX_PROGRESS pfnProgress,
                           void* pContext) override;
    BOOL FindSelfExtractorFile(LPCSTR pszExePath, LPCSTR pszName, ULONGLONG& nSize) override;
    BOOL UploadFile(const CFtpUploadRequest& request) override;
    // Message in ISO-8859-1 with the attachments that exist; the connection's own failure texts.
    BOOL SendMail(const CMailRequest& request, CString& strError) override;
};

// The process's instance.
CPostJobTransfers& GetPostJobTransfers();
