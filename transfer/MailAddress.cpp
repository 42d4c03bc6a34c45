/*
 * Writes an address for display or for a header line, and tests it for CR or LF, because both
 * formatters copy the address part unchanged and encode at most the name.
 */
#include "transfer/MailAddress.h"

#include "transfer/MailEncoding.h"

CString CMailAddress::Format() const
{
    if (m_sFriendlyName.IsEmpty())
        return m_sEmailAddress;
    CString strText;
    strText.Format("%s <%s>", (LPCSTR)m_sFriendlyName, (LPCSTR)m_sEmailAddress);
    return strText;
}

CString CMailAddress::FormatForHeader(LPCSTR pszCharset) const
{
    if (m_sFriendlyName.IsEmpty())
        return m_sEmailAddress;
    return EncodePhrase(m_sFriendlyName, pszCharset) + " <" + m_sEmailAddress + ">";
}

BOOL CMailAddress::HasLineBreak() const
{
    return m_sEmailAddress.FindOneOf("\r\n") >= 0;
}
