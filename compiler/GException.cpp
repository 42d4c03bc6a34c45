#include "compiler/GException.h"

#include "resources/ResourceIds.h"

IMPLEMENT_DYNAMIC(CGException, CException)

CGException::CGException(int nCode, int nLine, LPCSTR pszElementText, LPCSTR pszMessage)
    : m_nCode(nCode), m_nLine(nLine), m_strElementText(pszElementText), m_strMessage(pszMessage)
{
}

CString CGException::MessageText(int nCode)
{
    CString strText;
    if (nCode < 0 || nCode > lastCode || !strText.LoadString(IDS_SCRIVO_MESSAGE_FIRST + nCode))
        strText.Format("Error %d", nCode);
    return strText;
}

CString CGException::Format() const
{
    CString strText = m_strMessage.IsEmpty() ? MessageText(m_nCode) : m_strMessage;
    if (m_nLine > 0) {
        CString strLine;
        strLine.Format("\r\nIn Line: %d", m_nLine);
        strText += strLine;
    }
    if (!m_strElementText.IsEmpty())
        strText += "\r\n" + m_strElementText;
    return strText;
}
