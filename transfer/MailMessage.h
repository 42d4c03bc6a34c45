// CMailMessage: a mail in memory: its addresses, subject and extra header lines, and the tree of
// body parts whose root is the body. Produces its own header block; the SMTP connection sends it.
// Used on one thread at a time.
#pragma once

#include "mfc/StringArray.h"
#include "transfer/MailAddress.h"
#include "transfer/MailBodyPart.h"

#include <vector>

class CMailMessage
{
public:
    enum RecipientKind
    {
        TO = 0,
        CC = 1,
        BCC = 2,
    };

    CMailMessage();
    virtual ~CMailMessage() = default;

    // A copy goes to the list of that kind; its index, -1 for another kind.
    int AddRecipient(const CMailAddress& address, int nKind = TO);
    BOOL AddRecipients(LPCSTR pszList, int nKind = TO);
    int GetRecipientCount(int nKind) const;
    CMailAddress* GetRecipient(int nIndex, int nKind = TO);
    // The entries of a list separated by "," or ";": "name <address>" or a bare address. A "<"
    // without a ">" after it gives no entry at all, with the last error 13.
    static std::vector<CMailAddress> ParseAddressList(LPCSTR pszList);

    // Each existing file of a list separated by "," or ";" becomes an attachment; how many.
    int AddAttachments(LPCSTR pszList);
    // Switches MIME on and adds a copy of the part to the root; its index.
    int AddBodyPart(const CMailBodyPart& part);
    void SetBodyText(LPCSTR pszText);
    // Switching empties the root of its children. On: the root becomes a multipart/mixed
    // container whose text is the preamble, and the text it had moves into a text/plain child.
    void SetMime(BOOL bMime);
    BOOL IsMime() const { return m_bMime; }
    void SetCharset(LPCSTR pszCharset) { m_RootPart.m_sCharset = pszCharset; }
    CString GetCharset() const { return m_RootPart.m_sCharset; }

    // Every address of the message that holds a CR or LF (which would end its line early).
    std::vector<CString> FindAddressesWithLineBreaks() const;

    // The header block, each line ending in CR LF, stamped with the current local time.
    virtual CString GetHeader();

    CMailAddress m_From;
    CString m_sSubject;
    CString m_sXMailer;
    CMailAddress m_ReplyTo;
    CMailBodyPart m_RootPart;
    CStringArray m_CustomHeaders;

protected:
    // The header block at a given local time and zone bias (minutes, UTC = local + bias).
    CString BuildHeader(const SYSTEMTIME& local, LONG nBias);

private:
    std::vector<CMailAddress>* RecipientList(int nKind);
    const std::vector<CMailAddress>* RecipientList(int nKind) const;
    // The addresses joined by ",", folded onto continuation lines where a line grows long.
    CString FormatAddressLine(LPCSTR pszName, const std::vector<CMailAddress>& addresses) const;

    std::vector<CMailAddress> m_To;
    std::vector<CMailAddress> m_Cc;
    std::vector<CMailAddress> m_Bcc;
    BOOL m_bMime;
};
