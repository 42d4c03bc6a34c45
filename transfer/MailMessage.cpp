/*
 * Collects the addresses, text and attachments of one mail and writes its header block. In plain
 * mode m_RootPart itself is the text; once SetMime has switched, the root holds only a preamble,
 * and the text and attachments are its children. AddBodyPart makes that switch itself, so text and
 * attachments may be set in either order. GetHeader supplies the clock and the time zone to
 * BuildHeader, which takes everything else from the message.
 */
#include "transfer/MailMessage.h"

#include "transfer/MailEncoding.h"

namespace {

const char kPreamble[] = "This is a multi-part message in MIME format";
const char kMultipart[] = "multipart/mixed";
// A folded header line is continued once it has passed this many characters.
const int kFoldAt = 76;

// Length of the last line of a text.
int LastLineLength(const CString& strText)
{
    // Without a line break ReverseFind gives -1, and the whole length counts.
    int nBreak = strText.ReverseFind('\n');
    return strText.GetLength() - (nBreak + 1);
}

}  // namespace

CMailMessage::CMailMessage() : m_sXMailer("Zelvo Mail 4.0"), m_bMime(FALSE)
{
}

std::vector<CMailAddress>* CMailMessage::RecipientList(int nKind)
{
    // The cast only undoes the const added for the call, so the choice of the list is written
    // once, in the const overload.
    return const_cast<std::vector<CMailAddress>*>(static_cast<const CMailMessage*>(this)->RecipientList(nKind));
}

const std::vector<CMailAddress>* CMailMessage::RecipientList(int nKind) const
{
    switch (nKind) {
    case TO:
        return &m_To;
    case CC:
        return &m_Cc;
    case BCC:
        return &m_Bcc;
    default:
        // Callers turn this into their own failure value: -1, a count of 0 or a null pointer.
        return nullptr;
    }
}

int CMailMessage::AddRecipient(const CMailAddress& address, int nKind)
{
    std::vector<CMailAddress>* pList = RecipientList(nKind);
    if (pList == nullptr)
        return -1;
    pList->push_back(address);
    return (int)pList->size() - 1;
}

BOOL CMailMessage::AddRecipients(LPCSTR pszList, int nKind)
{
    for (const CMailAddress& address : ParseAddressList(pszList))
        AddRecipient(address, nKind);
    return TRUE;
}

int CMailMessage::GetRecipientCount(int nKind) const
{
    const std::vector<CMailAddress>* pList = RecipientList(nKind);
    return pList != nullptr ? (int)pList->size() : 0;
}

// The pointer leads into the vector and is valid only until that list is changed, for instance by
// AddRecipient.
CMailAddress* CMailMessage::GetRecipient(int nIndex, int nKind)
{
    std::vector<CMailAddress>* pList = RecipientList(nKind);
    if (pList == nullptr || nIndex < 0 || nIndex >= (int)pList->size())
        return nullptr;
    return &(*pList)[nIndex];
}

// Splits at commas and semicolons and drops entries without an address: "Ann <a>;; b" gives the
// address "a" with the name "Ann", and the address "b" without a name.
std::vector<CMailAddress> CMailMessage::ParseAddressList(LPCSTR pszList)
{
    std::vector<CMailAddress> addresses;
    CString strList = pszList != nullptr ? pszList : "";
    int nStart = 0;
    while (nStart <= strList.GetLength()) {
        int nEnd = nStart;
        while (nEnd < strList.GetLength() && strList[nEnd] != ',' && strList[nEnd] != ';')
            ++nEnd;
        CString strToken = strList.Mid(nStart, nEnd - nStart);
        nStart = nEnd + 1;
        CMailAddress address;
        int nOpen = strToken.Find('<');
        if (nOpen >= 0) {
            int nClose = strToken.Find('>');
            // Also true when there is no ">" at all, since Find then gives -1. One such entry
            // rejects the whole list, including the entries already read; the error code tells
            // this from a list that was simply empty.
            if (nClose < nOpen) {
                ::SetLastError(ERROR_INVALID_DATA);
                return std::vector<CMailAddress>();
            }
            address.m_sFriendlyName = strToken.Left(nOpen);
            address.m_sEmailAddress = strToken.Mid(nOpen + 1, nClose - nOpen - 1);
        } else {
            address.m_sEmailAddress = strToken;
        }
        address.m_sFriendlyName.Trim();
        address.m_sEmailAddress.Trim();
        if (!address.m_sEmailAddress.IsEmpty())
            addresses.push_back(address);
    }
    return addresses;
}

// Entries that are empty or name no file are skipped, so the result can be smaller than the number
// of entries.
int CMailMessage::AddAttachments(LPCSTR pszList)
{
    CString strList = pszList != nullptr ? pszList : "";
    strList.Replace(';', ',');
    int nAdded = 0;
    CString strPath;
    for (int i = 0; AfxExtractSubString(strPath, strList, i, ','); ++i) {
        strPath.Trim();
        CMailBodyPart attachment;
        if (!strPath.IsEmpty() && attachment.SetFile(strPath)) {
            AddBodyPart(attachment);
            ++nAdded;
        }
    }
    return nAdded;
}

int CMailMessage::AddBodyPart(const CMailBodyPart& part)
{
    // Has to come before AddChild, because a change of mode removes all children. A text already
    // set becomes child 0 here, so the first attachment then gets index 1.
    SetMime(TRUE);
    return m_RootPart.AddChild(part);
}

void CMailMessage::SetBodyText(LPCSTR pszText)
{
    if (!m_bMime) {
        m_RootPart.SetText(pszText);
        return;
    }
    // A second call replaces the text in place, so its position among the attachments stays the
    // same.
    CMailBodyPart* pText = m_RootPart.FindChildByType("text/plain");
    if (pText != nullptr) {
        pText->SetText(pszText);
        return;
    }
    m_RootPart.SetText(kPreamble);
    // Must follow SetText, which sets the type to text/plain.
    m_RootPart.m_sContentType = kMultipart;
    CMailBodyPart text;
    text.m_sCharset = m_RootPart.m_sCharset;
    text.SetText(pszText);
    // A text first set after attachments becomes the last child.
    m_RootPart.AddChild(text);
}

void CMailMessage::SetMime(BOOL bMime)
{
    // Keeps repeated calls, such as the one in AddBodyPart, from removing the children.
    if (m_bMime == bMime)
        return;
    // Set before SetBodyText is called below, which branches on it: with the old value the text
    // would overwrite the root's preamble instead of becoming a child.
    m_bMime = bMime;
    m_RootPart.RemoveAllChildren();
    if (!bMime)
        return;
    // Saved before the preamble takes its place in the root.
    CString strText = m_RootPart.m_sText;
    m_RootPart.SetText(kPreamble);
    m_RootPart.m_sContentType = kMultipart;
    if (!strText.IsEmpty())
        SetBodyText(strText);
}

// Only the address parts are tested: a line break in a display name is escaped by EncodePhrase. An
// address that occurs twice is reported twice.
std::vector<CString> CMailMessage::FindAddressesWithLineBreaks() const
{
    std::vector<CString> found;
    for (const CMailAddress* pAddress : {&m_From, &m_ReplyTo}) {
        if (pAddress->HasLineBreak())
            found.push_back(pAddress->m_sEmailAddress);
    }
    for (const std::vector<CMailAddress>* pList : {&m_To, &m_Cc, &m_Bcc}) {
        for (const CMailAddress& address : *pList) {
            if (address.HasLineBreak())
                found.push_back(address.m_sEmailAddress);
        }
    }
    return found;
}

CString CMailMessage::FormatAddressLine(LPCSTR pszName, const std::vector<CMailAddress>& addresses) const
{
    CString strLine = CString(pszName) + ": ";
    for (size_t i = 0; i < addresses.size(); ++i) {
        CString strAddress = addresses[i].FormatForHeader(GetCharset());
        if (i > 0) {
            // An encoded name may already be folded; only its first line has to fit behind the
            // text so far.
            int nFirstLine = strAddress.Find('\r');
            int nNeeded = nFirstLine >= 0 ? nFirstLine : strAddress.GetLength();
            // The 1 is the comma. After a line of 50 characters, an address of 25 stays on it (50
            // + 1 + 25 = 76), while one of 26 goes to a new line that starts with a blank.
            strLine += LastLineLength(strLine) + 1 + nNeeded > kFoldAt ? ",\r\n " : ",";
        }
        strLine += strAddress;
    }
    return strLine + "\r\n";
}

CString CMailMessage::GetHeader()
{
    TIME_ZONE_INFORMATION zone;
    LONG nBias = 0;
    DWORD dwZone = ::GetTimeZoneInformation(&zone);
    // With a Bias of -60 and a DaylightBias of -60, summer time gives -120, written as "+0200".
    // When the zone cannot be read, the bias stays 0.
    if (dwZone != TIME_ZONE_ID_INVALID)
        nBias = zone.Bias + (dwZone == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightBias : 0);
    SYSTEMTIME local;
    ::GetLocalTime(&local);
    return BuildHeader(local, nBias);
}

// The bias must belong to the given local time, as both go into the date line unchecked. The Bcc
// list is not written, so its recipients stay hidden from the others.
CString CMailMessage::BuildHeader(const SYSTEMTIME& local, LONG nBias)
{
    const CString strCharset = GetCharset();
    CString strHeader = "From: " + m_From.FormatForHeader(strCharset) + "\r\n";
    strHeader += FormatAddressLine("To", m_To);
    if (!m_Cc.empty())
        strHeader += FormatAddressLine("Cc", m_Cc);
    strHeader += "Subject: " + EncodeHeaderWord(m_sSubject, strCharset) + "\r\n";
    strHeader += "Date: " + FormatMailDate(local, nBias) + "\r\n";
    strHeader += "X-Mailer: " + EncodeHeaderWord(m_sXMailer, strCharset) + "\r\n";
    const CMailBodyPart& root = m_RootPart;
    if (m_bMime) {
        // A transfer encoding on a multipart entity is a defect: only a single root text has one.
        if (root.m_bQuotedPrintable && root.GetChildCount() == 0)
            strHeader += "Content-Transfer-Encoding: quoted-printable\r\n";
        strHeader += "MIME-Version: 1.0\r\nContent-Type: " + root.m_sContentType;
        // The same boundary that each child writes in its own header through its parent pointer;
        // the two must agree for a reader to find the parts.
        if (root.GetChildCount() > 0)
            strHeader += "; boundary=\"" + root.m_sBoundary + "\"";
        else if (root.m_sContentType.Left(5).CompareNoCase("text/") == 0)
            strHeader += "; charset=" + root.m_sCharset;
        strHeader += "\r\n";
    } else {
        strHeader += "Content-Type: " + root.m_sContentType + ";\r\n\tcharset=" + root.m_sCharset + "\r\n";
    }
    if (!m_ReplyTo.m_sEmailAddress.IsEmpty())
        strHeader += "Reply-To: " + m_ReplyTo.FormatForHeader(strCharset) + "\r\n";
    // Each entry is a complete "Name: value" line without its line end, which is added here.
    for (INT_PTR i = 0; i < m_CustomHeaders.GetSize(); ++i)
        strHeader += m_CustomHeaders[i] + "\r\n";
    // The blank line that separates header and body is not part of the result.
    return strHeader;
}
