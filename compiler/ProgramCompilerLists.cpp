// Reading the list groups of a Program: registry keys, files, folders, INI values and shortcuts.
// Each group is optional and only its first occurrence counts; its entries are read in document
// order, each entry appended before it is read.
#include "compiler/ProgramCompiler.h"

#include "compiler/GException.h"
#include "engine/DataApp_Files.h"
#include "engine/DataApp_Folders.h"
#include "engine/DataApp_IniFiles.h"
#include "engine/DataApp_Links.h"
#include "engine/DataApp_Registry.h"
#include "engine/DataApplicationObject.h"

namespace {

// The path without its last component: the folder of a file.
CString FolderOf(const CString& strPath)
{
    // "C:\App\bin\app.exe" gives "C:\App\bin"; a bare "app.exe" has no separator and gives an
    // empty string.
    int nSeparator = strPath.ReverseFind('\\');
    return nSeparator < 0 ? CString() : strPath.Left(nSeparator);
}

}  // namespace

void CProgramCompiler::ReadRegistryKeys()
{
    // FALSE means that nothing was entered, so the early return must also skip LeaveChild, which
    // would otherwise climb out of the Program.
    if (!EnterGroup("RegistryKeys"))
        return;
    // ReadRegistryKey leaves this Key as the current child again, so the next search goes on
    // behind it.
    while (m_xml.FindNextChild("Key"))
        ReadRegistryKey();
    m_xml.LeaveChild();
}

// A Key holds its key path as its text, or as the text of an inner Key beside the Value elements
// that name the key's values.
void CProgramCompiler::ReadRegistryKey()
{
    CDataApp_Registry* pEntry = new CDataApp_Registry;
    // The list owns the entry from here on, so a Raise further down does not leak it.
    m_pProgram->m_registryKeys.Add(pEntry);
    // The outer Key's position is kept because EnterChild makes the current child one of its inner
    // elements, while IncludeSub is an attribute of the outer one.
    int nKey = m_xml.GetChildPosition();
    m_xml.EnterChild();
    while (m_xml.FindNextChild("Value"))
        pEntry->m_valueNames.Add(ChildText());
    CString strKey;
    // With Value elements present the key path must come from an inner Key. The Value loop has run
    // to the end of the children, so the search starts over from the first.
    if (pEntry->m_valueNames.GetSize() > 0) {
        if (!FindChild("Key", TRUE))
            Raise(CGException::noRegistryKey);
        strKey = ChildText();
    }
    ApplyBool(m_xml.GetAttribute(nKey, "IncludeSub"), pEntry->m_bIncludeSub, CGException::badKeyIncludeSub);
    m_xml.LeaveChild();
    // Only after LeaveChild is the outer Key the current child again, so its own text can be read
    // as the key path.
    if (pEntry->m_valueNames.GetSize() == 0)
        strKey = ChildText();
    // Catches an empty path in both forms: an inner Key without text and a plain Key without text.
    if (strKey.IsEmpty())
        Raise(CGException::noRegistryKey);
    pEntry->m_strKey = strKey;
}

void CProgramCompiler::ReadFiles()
{
    if (!EnterGroup("Files"))
        return;
    while (m_xml.FindNextChild("File"))
        ReadFile();
    m_xml.LeaveChild();
}

void CProgramCompiler::ReadFile()
{
    CDataApp_Files* pEntry = new CDataApp_Files;
    m_pProgram->m_files.Add(pEntry);
    m_xml.EnterChild();
    // Each child is searched from the first one, so the elements of a File may stand in any order.
    BOOL bFrom = ReadText("From", pEntry->m_strFrom, TRUE);
    BOOL bTo = ReadText("To", pEntry->m_strTo, TRUE);
    // To was the last child found, so the quoted source is that of the To element.
    if (bTo && !bFrom)
        Raise(CGException::fileToWithoutFrom, m_xml.GetChildSource());
    // Tests presence, not content: an empty To element stays empty and does not get the folder of
    // From.
    if (!bTo)
        pEntry->m_strTo = FolderOf(pEntry->m_strFrom);
    ReadBool("Filter", pEntry->m_bFilter, CGException::badFileFilter, TRUE);
    ReadBool("NeverUninstall", pEntry->m_bNeverUninstall, CGException::badFileNeverUninstall, TRUE);
    ReadBool("CompareTimeStamp", pEntry->m_bCompareTimeStamp, CGException::badFileCompareTimeStamp, TRUE);
    ReadBool("RegServer", pEntry->m_bRegServer, CGException::badFileRegServer, TRUE);
    m_xml.LeaveChild();
}

void CProgramCompiler::ReadFolders()
{
    if (!EnterGroup("Folders"))
        return;
    while (m_xml.FindNextChild("Folder"))
        ReadFolder();
    m_xml.LeaveChild();
}

void CProgramCompiler::ReadFolder()
{
    CDataApp_Folders* pEntry = new CDataApp_Folders;
    m_pProgram->m_folders.Add(pEntry);
    m_xml.EnterChild();
    // After EnterChild the Folder is the main element; its position is needed for the attributes
    // once the child searches are done.
    int nFolder = m_xml.GetMainPosition();
    BOOL bFrom = ReadText("From", pEntry->m_strFrom, TRUE);
    BOOL bTo = ReadText("To", pEntry->m_strTo, TRUE);
    if (bTo && !bFrom)
        Raise(CGException::folderToWithoutFrom, m_xml.GetChildSource());
    // A folder goes back to its own path by default, so From is copied whole, not cut to its
    // parent as for a File.
    if (!bTo)
        pEntry->m_strTo = pEntry->m_strFrom;
    // Without From the attributes are not looked at, so even an invalid IncludeSub raises nothing
    // there.
    if (bFrom) {
        ApplyBool(m_xml.GetAttribute(nFolder, "IncludeSub"), pEntry->m_bIncludeSub, CGException::badFolderIncludeSub);
        CString strExtension = m_xml.GetAttribute(nFolder, "Extension");
        if (!strExtension.IsEmpty())
            pEntry->m_strExtension = strExtension;
    }
    m_xml.LeaveChild();
}

void CProgramCompiler::ReadIniFiles()
{
    if (!EnterGroup("Ini"))
        return;
    while (m_xml.FindNextChild("IniFile"))
        ReadIniFile();
    m_xml.LeaveChild();
}

void CProgramCompiler::ReadIniFile()
{
    CDataApp_IniFiles* pEntry = new CDataApp_IniFiles;
    m_pProgram->m_iniValues.Add(pEntry);
    m_xml.EnterChild();
    ReadText("File", pEntry->m_strFile, TRUE);
    // The Key element names the section of the INI file. None of the four texts is required; a
    // missing one leaves its field as constructed.
    ReadText("Key", pEntry->m_strSection, TRUE);
    ReadText("ValueName", pEntry->m_strValueName, TRUE);
    ReadText("Value", pEntry->m_strValue, TRUE);
    m_xml.LeaveChild();
}

void CProgramCompiler::ReadLinks()
{
    if (!EnterGroup("Links"))
        return;
    while (m_xml.FindNextChild("Link"))
        ReadLink();
    m_xml.LeaveChild();
}

void CProgramCompiler::ReadLink()
{
    CDataApp_Links* pEntry = new CDataApp_Links;
    m_pProgram->m_links.Add(pEntry);
    m_xml.EnterChild();
    ReadBool("URL", pEntry->m_bUrl, CGException::badLinkUrl, TRUE);
    ReadText("SavePath", pEntry->m_strSavePath, TRUE);
    ReadText("Target", pEntry->m_strTarget, TRUE);
    int nIconIndex = 0;
    // A missing IconIndex and one without digits both end as 0. Of the negative numbers only -1 is
    // refused; the current child is still IconIndex, so the message quotes it.
    if (ReadNumber("IconIndex", nIconIndex, TRUE) && nIconIndex == -1)
        Raise(CGException::badIconIndex, m_xml.GetChildSource());
    // The field is unsigned: -3 is stored as 4294967293.
    pEntry->m_nIconIndex = (DWORD)nIconIndex;
    ReadText("IconLocation", pEntry->m_strIconLocation, TRUE);
    ReadText("Comment", pEntry->m_strComment, TRUE);
    ReadText("Arguments", pEntry->m_strArguments, TRUE);
    m_xml.LeaveChild();
}
