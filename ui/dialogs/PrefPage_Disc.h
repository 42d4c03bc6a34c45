// CPrefPage_Disc: the CD/DVD preference page: the options handed to the disc writer. Keeping the
// sessions of rewritable discs is offered only while sessions are kept at all; its value stays
// as it was when the box is greyed. User-interface thread.
#pragma once

#include "ui/dialogs/PrefPage.h"

class CPrefPage_Disc : public CPrefPage
{
public:
    explicit CPrefPage_Disc(CWnd* pParent = nullptr);

    void Apply() override;

    int m_nFinalize;
    int m_nJoliet;
    int m_nCacheImage;
    int m_nBurnProof;
    int m_nImportSessions;
    int m_nImportSessionsRewritable;
    int m_nCheckTempSize;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnImportSessions();
    DECLARE_MESSAGE_MAP()

private:
    void EnableRewritable();
};
