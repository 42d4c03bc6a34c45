// CProgramCompiler: compiles one XML program definition file into a .zpc file: reads the file
// against the schema into the definition set, raising CGException at the first violation, and
// writes the set beside it. Used on the dialog's thread; nothing is shared with other threads.
#pragma once

#include "compiler/ProgramDefinitionSet.h"
#include "foundation/XmlDoc.h"
#include "mfc/String.h"

class CDataApplicationObject;

class CProgramCompiler
{
public:
    CProgramCompiler();
    CProgramCompiler(const CProgramCompiler&) = delete;
    CProgramCompiler& operator=(const CProgramCompiler&) = delete;

    void SetXmlPath(const CString& strPath) { m_strXmlPath = strPath; }
    // An empty name gives the XML path with the extension of its file name replaced by ".zpc"
    // (added when it has none); any other name is taken as it is. With bRenameIfExists an
    // existing file's name gets "(n)" before its extension, the first n from 1 that is free.
    void SetOutputPath(const CString& strName, BOOL bRenameIfExists);
    const CString& GetOutputPath() const { return m_strOutputPath; }

    // Reads the XML file and writes the output file; the code of the outcome (CGException::Code).
    // strError gets the formatted reader error (codes 2-34) or the reason the output was not
    // written (code 1); it is left alone on success. A failure leaves any existing output file
    // as it was: the file is written under a temporary name in its folder and takes the output's
    // place only when complete.
    int Compile(CString& strError);

    // The definitions of the last compile (empty after a failed one).
    const CProgramDefinitionSet& GetDefinitions() const { return m_definitions; }

    // Reads the XML file into the set; raises CGException (thrown as a pointer) at the first
    // violation of the schema, leaving what was read so far in the set.
    void ReadDefinitions();

private:
    int WriteOutput(CString& strError);
    static int OutputFailure(CString& strError, const CString& strReason);

    // The parts of one Program element, with the Program as the main element.
    void ReadProgram();
    void ReadMain();
    void ReadVersion();
    void ReadPath();
    void ReadRestore();
    void ReadAuthor();
    void ReadRegistryKeys();
    void ReadFiles();
    void ReadFolders();
    void ReadIniFiles();
    void ReadLinks();
    void ReadRegistryKey();
    void ReadFile();
    void ReadFolder();
    void ReadIniFile();
    void ReadLink();

    // Makes the first group of the name the main element; FALSE when the Program has none.
    BOOL EnterGroup(LPCSTR pszName);
    // Raises nCode unless the Program has the group.
    void EnterRequiredGroup(LPCSTR pszName, int nCode);
    // Children of the main element: searched on from the last one found (fixed order), or from
    // the first child when bFromFirst. Each read leaves the value alone when the child is absent
    // and returns whether it was there.
    BOOL FindChild(LPCSTR pszName, BOOL bFromFirst);
    BOOL ReadText(LPCSTR pszName, CString& strValue, BOOL bFromFirst = FALSE);
    void ReadRequiredText(LPCSTR pszName, CString& strValue, int nCode);
    // "true" or "false" in any case; an empty text keeps the value; anything else raises nCode.
    BOOL ReadBool(LPCSTR pszName, DWORD& dwValue, int nCode, BOOL bFromFirst = FALSE);
    BOOL ReadNumber(LPCSTR pszName, int& nValue, BOOL bFromFirst = FALSE);
    // The same rule for an attribute's value.
    void ApplyBool(const CString& strText, DWORD& dwValue, int nCode);

    // pszElementText: the offending element's source, for the codes whose message quotes it.
    [[noreturn]] static void Raise(int nCode, LPCSTR pszElementText = nullptr);
    CString ChildText() const { return m_xml.GetElementText(m_xml.GetChildPosition()); }

    CString m_strXmlPath;
    CString m_strOutputPath;
    CDataApplicationObject* m_pProgram;   // the definition being read; owned by the set
    CProgramDefinitionSet m_definitions;
    CXmlDoc m_xml;
};
