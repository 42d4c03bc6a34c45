// Reading an XML program definition file into the definition set: the document, each Program
// and its groups of fixed order, and the value rules shared by all groups.
#include "compiler/ProgramCompiler.h"

#include "compiler/GException.h"
#include "engine/DataApplicationObject.h"

#include <algorithm>
#include <limits.h>

namespace {

// A decimal integer with an optional sign, up to the first character that is not a digit; 0
// without digits. Values beyond the range of int stop at its ends.
int ParseNumber(LPCSTR psz)
{
    // No leading blanks are skipped: "+12abc" gives 12, but " 5" and "x1" give 0.
    bool bNegative = *psz == '-';
    if (*psz == '-' || *psz == '+')
        ++psz;
    long long nValue = 0;
    for (; *psz >= '0' && *psz <= '9'; ++psz) {
        // Digits stop counting once the value has passed 2147483648, so it never exceeds
        // 21474836489 and a long row of digits cannot overflow long long. The bound is one above
        // INT_MAX because "-2147483648" needs that magnitude.
        if (nValue <= (long long)INT_MAX + 1)
            nValue = nValue * 10 + (*psz - '0');
    }
    if (bNegative)
        nValue = -nValue;
    // "99999999999" stops growing at 9999999999 and is cut to INT_MAX; with a minus sign it
    // becomes INT_MIN.
    return (int)std::min<long long>(std::max<long long>(nValue, INT_MIN), INT_MAX);
}

}  // namespace

void CProgramCompiler::Raise(int nCode, LPCSTR pszElementText)
{
    // Allocated with new in the MFC manner: a handler has to catch CGException*, not a reference,
    // and becomes responsible for the object.
    throw new CGException(nCode, pszElementText);
}

// Definitions are appended to whatever the set already holds; the set is not emptied here.
void CProgramCompiler::ReadDefinitions()
{
    // A file that cannot be read and one that does not parse get the one message.
    if (!m_xml.LoadFile(m_strXmlPath))
        Raise(CGException::fileUnreadable);
    m_xml.ResetPosition();
    m_xml.FindNext();
    int nRoot = m_xml.GetMainPosition();
    // The root must be called Backup and have at least one child, so an empty Backup element
    // reports noBackupTag, not noProgramTag.
    if (m_xml.GetElementName(nRoot) != "Backup" || !m_xml.FindNextChild())
        Raise(CGException::noBackupTag);

    // The check above has already moved on to the first child. Without starting over, the search
    // for Program would go on behind it and skip a Program standing first.
    m_xml.ResetPosition();
    m_xml.FindNext("Backup");
    if (!m_xml.FindNextChild("Program"))
        Raise(CGException::noProgramTag);
    do {
        m_pProgram = new CDataApplicationObject;
        // Defaults of the compiled form where they differ from the engine's.
        m_pProgram->m_bDetectionIncludeSub = 1;
        // The set takes ownership before anything is read, so a Raise inside ReadProgram does not
        // leak the definition.
        m_definitions.Add(m_pProgram);
        m_xml.EnterChild();
        ReadProgram();
        // Makes this Program the current child again, from which the loop condition searches for
        // the next one.
        m_xml.LeaveChild();
    } while (m_xml.FindNextChild("Program"));
}

// Each step starts and ends with the Program as the main element. The order here does not bind the
// order of groups in the file, since EnterGroup searches from the first child; it decides which
// violation is reported when there are several.
void CProgramCompiler::ReadProgram()
{
    ReadMain();
    ReadVersion();
    ReadPath();
    ReadRegistryKeys();
    ReadFiles();
    ReadFolders();
    ReadIniFiles();
    ReadLinks();
    ReadRestore();
    ReadAuthor();
}

BOOL CProgramCompiler::EnterGroup(LPCSTR pszName)
{
    // Starting from the first child makes the first group of a name win, wherever it stands in the
    // Program.
    m_xml.ResetChildPosition();
    return m_xml.FindNextChild(pszName) && m_xml.EnterChild();
}

void CProgramCompiler::EnterRequiredGroup(LPCSTR pszName, int nCode)
{
    if (!EnterGroup(pszName))
        Raise(nCode);
}

BOOL CProgramCompiler::FindChild(LPCSTR pszName, BOOL bFromFirst)
{
    // Without the reset an element standing before the last one found is missed: with Max ahead of
    // Min, Min is found and Max then is not.
    if (bFromFirst)
        m_xml.ResetChildPosition();
    return m_xml.FindNextChild(pszName);
}

BOOL CProgramCompiler::ReadText(LPCSTR pszName, CString& strValue, BOOL bFromFirst)
{
    if (!FindChild(pszName, bFromFirst))
        return FALSE;
    // A present but empty element overwrites the value with an empty text and counts as read,
    // which is why ReadRequiredText accepts it.
    strValue = ChildText();
    return TRUE;
}

void CProgramCompiler::ReadRequiredText(LPCSTR pszName, CString& strValue, int nCode)
{
    if (!ReadText(pszName, strValue))
        Raise(nCode);
}

void CProgramCompiler::ApplyBool(const CString& strText, DWORD& dwValue, int nCode)
{
    // An absent attribute arrives here as an empty text too, so the caller's default survives.
    // Blanks are not trimmed: " true" raises nCode.
    if (strText.IsEmpty())
        return;
    if (strText.CompareNoCase("true") == 0)
        dwValue = 1;
    else if (strText.CompareNoCase("false") == 0)
        dwValue = 0;
    else
        Raise(nCode);
}

BOOL CProgramCompiler::ReadBool(LPCSTR pszName, DWORD& dwValue, int nCode, BOOL bFromFirst)
{
    if (!FindChild(pszName, bFromFirst))
        return FALSE;
    ApplyBool(ChildText(), dwValue, nCode);
    return TRUE;
}

BOOL CProgramCompiler::ReadNumber(LPCSTR pszName, int& nValue, BOOL bFromFirst)
{
    if (!FindChild(pszName, bFromFirst))
        return FALSE;
    // A present element without digits sets 0 and still returns TRUE.
    nValue = ParseNumber(ChildText());
    return TRUE;
}

void CProgramCompiler::ReadMain()
{
    EnterRequiredGroup("Main", CGException::noMainTag);
    ReadRequiredText("Name", m_pProgram->m_strName, CGException::noMainName);
    // Backup entries and restore records are named after the program.
    if (m_pProgram->m_strName.IsEmpty())
        Raise(CGException::noMainName);
    ReadText("Category", m_pProgram->m_strCategory);
    ReadText("SubCategory", m_pProgram->m_strSubCategory);
    ReadText("HomePageURL", m_pProgram->m_strHomePageUrl);
    ReadText("HomePageText", m_pProgram->m_strHomePageText);
    ReadText("Note", m_pProgram->m_strNote);
    m_xml.LeaveChild();
}

void CProgramCompiler::ReadVersion()
{
    // The group itself is required but both limits are optional, so an empty Version element is
    // enough.
    EnterRequiredGroup("Version", CGException::noVersionTag);
    ReadText("Min", m_pProgram->m_strMinVersion);
    ReadText("Max", m_pProgram->m_strMaxVersion);
    m_xml.LeaveChild();
}

void CProgramCompiler::ReadPath()
{
    EnterRequiredGroup("Path", CGException::noPathTag);
    ReadRequiredText("FileName", m_pProgram->m_strMainFileName, CGException::noPathFileName);
    // Only a missing Type is an error; "x1" is read as 0 and accepted.
    if (!ReadNumber("Type", m_pProgram->m_nDetectionKind))
        Raise(CGException::noPathType);
    ReadRequiredText("KeyName", m_pProgram->m_strDetectionKey, CGException::noPathKeyName);
    ReadText("Value", m_pProgram->m_strDetectionValue);
    // When absent or empty, the 1 set in ReadDefinitions stays.
    ReadBool("IncludeSub", m_pProgram->m_bDetectionIncludeSub, CGException::badPathIncludeSub);
    ReadBool("Enable", m_pProgram->m_bEnabled, CGException::badPathEnable);
    m_xml.LeaveChild();
}

void CProgramCompiler::ReadRestore()
{
    EnterRequiredGroup("Restore", CGException::noRestoreTag);
    // Only the element's presence is checked; an empty RestorePath passes, unlike an empty Name in
    // ReadMain.
    ReadRequiredText("RestorePath", m_pProgram->m_strRestorePath, CGException::noRestorePath);
    ReadText("RestoreNote", m_pProgram->m_strRestoreNote);
    ReadBool("PathMustExist", m_pProgram->m_bPathMustExist, CGException::badRestorePathMustExist);
    ReadBool("Uninstall", m_pProgram->m_bUninstall, CGException::badRestoreUninstall);
    m_xml.LeaveChild();
}

void CProgramCompiler::ReadAuthor()
{
    // The one optional group among those read in fixed order; without it the author fields stay as
    // constructed.
    if (!EnterGroup("Author"))
        return;
    ReadText("Name", m_pProgram->m_strAuthor);
    ReadText("Company", m_pProgram->m_strCompany);
    ReadText("Date", m_pProgram->m_strDate);
    ReadText("HomePage", m_pProgram->m_strHomePage);
    ReadText("email", m_pProgram->m_strEmail);
    m_xml.LeaveChild();
}
