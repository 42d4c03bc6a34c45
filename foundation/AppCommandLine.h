// CAppCommandLine: walks the switches of the program's command line. A token (tokens are cut at
// blanks) that starts with "/" or "-" is a switch named by the rest of it; a token after it that
// does not is its value. A value, or the program path, that starts with a double quote runs to
// the token that ends with one, blanks included, and is given without the quotes.
#pragma once

#include "mfc/CommandLineInfo.h"
#include "mfc/String.h"

class CAppCommandLine : public CCommandLineInfo
{
public:
    // NULL: the command line of this process. Leading and trailing blanks are removed.
    explicit CAppCommandLine(LPCSTR pszCommandLine = nullptr);

    const CString& GetFullCommandLine() const { return m_strCommandLine; }

    // Starts over, passes the program path (when the line starts with one rather than a switch)
    // and gives the first switch; FALSE when there is none.
    BOOL GetFirstSwitch(CString& strName, CString& strValue);
    // The next switch and its value (either may be empty: a value without a switch before it
    // has an empty name); FALSE when no token is left. A quoted value without its closing quote
    // runs to the end of the line.
    BOOL GetNextSwitch(CString& strName, CString& strValue);

private:
    // Reads a value that starts at nFrom inside the current token and moves past it.
    CString ReadValue(int nFrom);
    void MoveToTokenAt(int nFrom);
    int TokenEnd(int nStart) const;
    BOOL TokenIsSwitch() const;

    CString m_strCommandLine;
    CString m_strTokens;   // the copy being walked
    int m_nToken = -1;     // start of the current token; -1 when none is left
};
