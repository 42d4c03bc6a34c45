/*
 * Holds one node of a MIME tree and writes its header, body and closing boundary as three separate
 * strings. A part first gets its content from SetFile or SetText and is then copied into a parent
 * by AddChild, which sets the back pointer through which BuildHeader finds the boundary to write.
 * A non-empty m_sFilename makes a part an attachment in base64; otherwise m_sText is the body. The
 * file is read only when the body is built, so it must still be there then.
 */
#include "transfer/MailBodyPart.h"

#include "mfc/File.h"
#include "transfer/MailEncoding.h"

#include <rpc.h>

#include <algorithm>

namespace {

const int kBase64Line = 76;

// A UUID that is unique on this machine only is accepted too. The result is empty when no UUID can
// be made.
CString NewBoundary()
{
    UUID uuid;
    RPC_CSTR pszText = nullptr;
    CString strBoundary;
    if (::UuidCreate(&uuid) != RPC_S_UUID_NO_ADDRESS && ::UuidToStringA(&uuid, &pszText) == RPC_S_OK) {
        strBoundary = (LPCSTR)pszText;
        ::RpcStringFreeA(&pszText);
    }
    return strBoundary;
}

}  // namespace

CMailBodyPart::CMailBodyPart()
    : m_sContentType("text/plain"), m_sCharset("iso-8859-1"), m_sBoundary(NewBoundary())
{
}

CMailBodyPart::CMailBodyPart(const CMailBodyPart& source)
{
    *this = source;
}

CMailBodyPart& CMailBodyPart::operator=(const CMailBodyPart& source)
{
    if (this == &source)
        return *this;
    m_sFilename = source.m_sFilename;
    m_sTitle = source.m_sTitle;
    m_sContentType = source.m_sContentType;
    m_sCharset = source.m_sCharset;
    m_sContentBase = source.m_sContentBase;
    m_sContentID = source.m_sContentID;
    m_sContentLocation = source.m_sContentLocation;
    m_sText = source.m_sText;
    m_pParentBodyPart = source.m_pParentBodyPart;
    m_sBoundary = source.m_sBoundary;
    m_bQuotedPrintable = source.m_bQuotedPrintable;
    // The copies are made aside and swapped in last: the old children live until then, so a source
    // that is itself one of them stays readable, and a failed allocation leaves the old list in
    // place.
    std::vector<std::unique_ptr<CMailBodyPart>> children;
    for (const auto& pChild : source.m_children) {
        children.push_back(std::make_unique<CMailBodyPart>(*pChild));
        // The recursive copy has taken over the parent of the source's child, which is the source,
        // not this part.
        children.back()->m_pParentBodyPart = this;
    }
    m_children.swap(children);
    return *this;
}

BOOL CMailBodyPart::SetFile(LPCSTR pszPath)
{
    CFileStatus status;
    if (!CFile::GetStatus(pszPath, status) || (status.m_attribute & FILE_ATTRIBUTE_DIRECTORY))
        return FALSE;
    m_sFilename = pszPath;
    CString strPath = pszPath;
    // ReverseFind gives -1 when the character is absent, so a bare "a.txt" is taken whole from 0;
    // in "C:\mail/a.txt" the later separator is at 7 and the title starts at 8.
    m_sTitle = strPath.Mid(std::max(strPath.ReverseFind('\\'), strPath.ReverseFind('/')) + 1);
    m_sContentType = "application/octet-stream";
    return TRUE;
}

void CMailBodyPart::SetText(LPCSTR pszText)
{
    m_sText = pszText;
    // CR LF has to be reduced first, or its CR would become a second line end. "a\r\nb\rc" goes
    // through "a\nb\nc" to "a\r\nb\r\nc".
    m_sText.Replace("\r\n", "\n");
    m_sText.Replace('\r', '\n');
    m_sText.Replace("\n", "\r\n");
    m_sContentType = "text/plain";
}

int CMailBodyPart::AddChild(const CMailBodyPart& part)
{
    // Children are held by pointer, so one obtained from GetChild stays valid while further
    // children are added.
    m_children.push_back(std::make_unique<CMailBodyPart>(part));
    m_children.back()->m_pParentBodyPart = this;
    return (int)m_children.size() - 1;
}

CMailBodyPart* CMailBodyPart::GetChild(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetChildCount() ? m_children[nIndex].get() : nullptr;
}

// Destroys the child with all it holds; pointers to it become invalid and the children behind it
// move down by one index. An index out of range is ignored.
void CMailBodyPart::RemoveChild(int nIndex)
{
    if (nIndex >= 0 && nIndex < GetChildCount())
        m_children.erase(m_children.begin() + nIndex);
}

CMailBodyPart* CMailBodyPart::FindChildByType(LPCSTR pszContentType) const
{
    for (const auto& pChild : m_children) {
        if (pChild->m_sContentType == pszContentType)
            return pChild.get();
    }
    return nullptr;
}

BOOL CMailBodyPart::BuildHeader(CString& strHeader) const
{
    const CString strParent = m_pParentBodyPart != nullptr ? m_pParentBodyPart->m_sBoundary : CString();
    const CString strOwn = m_children.empty() ? CString() : "; Boundary=\"" + m_sBoundary + "\"";
    if (m_sFilename.IsEmpty()) {
        // The CR LF before the dashes belongs to the delimiter, which has to begin a line, so the
        // preceding body need not end in a line break.
        strHeader.Format("\r\n--%s\r\nContent-Type: %s; charset=%s%s\r\n", (LPCSTR)strParent,
                         (LPCSTR)m_sContentType, (LPCSTR)m_sCharset, (LPCSTR)strOwn);
        // Has to follow the same flag as BuildBody, or the reader would decode the text wrongly.
        if (m_bQuotedPrintable)
            strHeader += "Content-Transfer-Encoding: quoted-printable\r\n";
    } else {
        strHeader.Format("\r\n\r\n--%s\r\nContent-Type: %s; charset=%s; %s%s\r\n"
                         "Content-Transfer-Encoding: base64\r\nContent-Disposition: attachment; %s\r\n",
                         (LPCSTR)strParent, (LPCSTR)m_sContentType, (LPCSTR)m_sCharset,
                         (LPCSTR)EncodeParameter("name", m_sTitle, m_sCharset), (LPCSTR)strOwn,
                         (LPCSTR)EncodeParameter("filename", m_sTitle, m_sCharset));
    }
    if (!m_sContentBase.IsEmpty())
        strHeader += "Content-Base: " + m_sContentBase + "\r\n";
    if (!m_sContentID.IsEmpty())
        strHeader += "Content-ID: " + m_sContentID + "\r\n";
    if (!m_sContentLocation.IsEmpty())
        strHeader += "Content-Location: " + m_sContentLocation + "\r\n";
    // The blank line ends the header, so further fields must be added above it.
    strHeader += "\r\n";
    return TRUE;
}

BOOL CMailBodyPart::BuildBody(CString& strBody)
{
    if (!m_sFilename.IsEmpty())
        return BuildFileBody(strBody);
    strBody = m_bQuotedPrintable ? EncodeQuotedPrintable(m_sText) : m_sText;
    return TRUE;
}

BOOL CMailBodyPart::BuildFileBody(CString& strBody)
{
    strBody.Empty();
    std::vector<BYTE> data;
    try {
        CFile file;
        if (!file.Open(m_sFilename, CFile::modeRead | CFile::shareDenyWrite))
            return FALSE;
        // The coder takes at most 4 GB of output.
        ULONGLONG nLength = file.GetLength();
        // The limit comes to 2415919101 bytes, which also fits a UINT, as the casts below require.
        if (nLength > 0xBFFFFFFFull / 4 * 3)
            return FALSE;
        data.resize((size_t)nLength);
        UINT nRead = 0;
        while (nRead < data.size()) {
            UINT n = file.Read(data.data() + nRead, (UINT)data.size() - nRead);
            // Nothing read before the expected length means the file has become shorter; going on
            // would attach the zeros that resize put in the buffer.
            if (n == 0)
                return FALSE;
            nRead += n;
        }
    } catch (CFileException* e) {
        e->Delete();
        return FALSE;
    }
    // An empty file is a valid attachment with an empty body.
    if (data.empty())
        return TRUE;
    if (!m_Coder.Encode(data.data(), (UINT)data.size()))
        return FALSE;
    LPCSTR pszEncoded = m_Coder.GetOutput();
    const UINT nEncoded = m_Coder.GetOutputLength();
    // Room for the text and a CR LF per line: 100 encoded characters get 100 + (1 + 1) * 2 = 104,
    // used up by lines of 76 and 24. An exact multiple of 76 leaves two spare.
    LPSTR pszOut = strBody.GetBuffer((int)(nEncoded + (nEncoded / kBase64Line + 1) * 2));
    UINT nOut = 0;
    for (UINT i = 0; i < nEncoded; i += kBase64Line) {
        UINT nLine = std::min<UINT>(kBase64Line, nEncoded - i);
        memcpy(pszOut + nOut, pszEncoded + i, nLine);
        nOut += nLine;
        pszOut[nOut++] = '\r';
        pszOut[nOut++] = '\n';
    }
    // The length is passed because the loop writes no terminating zero.
    strBody.ReleaseBuffer((int)nOut);
    return TRUE;
}

BOOL CMailBodyPart::BuildFooter(CString& strFooter) const
{
    // Uses the part's own boundary, unlike BuildHeader: it closes the list of this part's
    // children.
    strFooter.Format("\r\n--%s--", (LPCSTR)m_sBoundary);
    return TRUE;
}
