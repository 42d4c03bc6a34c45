// CMailBodyPart: one part of a mail body (a text or an attached file) with the parts it holds.
// Each part produces its own MIME header, body and closing boundary for the SMTP connection.
// Used on one thread at a time.
#pragma once

#include "foundation/Base64Coder.h"
#include "mfc/String.h"

#include <memory>
#include <vector>

class CMailBodyPart
{
public:
    CMailBodyPart();
    // Copies every field (the boundary and the parent too) and deep copies of the children, whose
    // parent becomes the copy. The coder is the copy's own.
    CMailBodyPart(const CMailBodyPart& source);
    CMailBodyPart& operator=(const CMailBodyPart& source);
    virtual ~CMailBodyPart() = default;

    // FALSE when there is no such file. Sets the title (the file's name) and the content type
    // application/octet-stream.
    BOOL SetFile(LPCSTR pszPath);
    // Line ends become CR LF; the content type text/plain.
    void SetText(LPCSTR pszText);

    // A deep copy of the part becomes the last child; its index.
    int AddChild(const CMailBodyPart& part);
    CMailBodyPart* GetChild(int nIndex) const;
    int GetChildCount() const { return (int)m_children.size(); }
    void RemoveChild(int nIndex);
    void RemoveAllChildren() { m_children.clear(); }
    // The first child of exactly that content type; NULL when none.
    CMailBodyPart* FindChildByType(LPCSTR pszContentType) const;

    // The part's MIME header (after the parent's boundary), its encoded body (not yet stuffed)
    // and its closing boundary. BuildBody is FALSE when an attached file cannot be read.
    BOOL BuildHeader(CString& strHeader) const;
    BOOL BuildBody(CString& strBody);
    BOOL BuildFooter(CString& strFooter) const;

    CString m_sFilename;          // empty for a text part
    CString m_sTitle;             // the file's name and extension
    CString m_sContentType;
    CString m_sCharset;
    CString m_sContentBase;
    CString m_sContentID;
    CString m_sContentLocation;
    CString m_sText;
    CMailBodyPart* m_pParentBodyPart = nullptr;
    CString m_sBoundary;
    BOOL m_bQuotedPrintable = TRUE;

private:
    BOOL BuildFileBody(CString& strBody);

    CBase64Coder m_Coder;
    std::vector<std::unique_ptr<CMailBodyPart>> m_children;
};
