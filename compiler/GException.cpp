/*
 * Turns a message code into its text and, when the element's source is known, quotes that below
 * it.
 */
#include "compiler/GException.h"

#include "resources/ResourceIds.h"

IMPLEMENT_DYNAMIC(CGException, CException)

CGException::CGException(int nCode, LPCSTR pszElementText) : m_nCode(nCode), m_strElementText(pszElementText)
{
}

CString CGException::MessageText(int nCode)
{
    CString strText;
    // A code outside 0 to 34, or one without a string, still gets a text, such as "Error 35".
    if (nCode < 0 || nCode > lastCode || !strText.LoadString(IDS_SCRIVO_MESSAGE_FIRST + nCode))
        strText.Format("Error %d", nCode);
    return strText;
}

CString CGException::Format() const
{
    if (m_strElementText.IsEmpty())
        return MessageText(m_nCode);
    CString strText;
    strText.Format("%s\r\nIn Line:\r\n%s", (LPCSTR)MessageText(m_nCode), (LPCSTR)m_strElementText);
    return strText;
}
