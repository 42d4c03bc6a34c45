// Wildcard patterns of the user's file filters: "*" any run of characters (none, and
// backslashes, included), "?" any one character. Bytes are compared as unsigned characters and,
// unless asked otherwise, without regard to case as the ANSI code page folds it ("é" matches
// "É"). Any thread.
#pragma once

#include "mfc/String.h"

// Whether the whole text matches the pattern. A pattern that ends in ".*" also matches a text
// without that ending ("*.*" matches "README").
bool MatchWildcard(LPCSTR pszPattern, LPCSTR pszText, bool bCaseSensitive);
// Whether the file name of the path matches a pattern of the ";"-separated list. Patterns are used
// as they stand: a blank around one is part of it ("*.txt; *.doc" matches no "May.doc", as a
// file name may begin with a blank); empty patterns match nothing. An existing folder matches
// nothing, nor does anything an empty list.
bool MatchWildcardList(CString strPath, CString strPatterns);
// The same for a name the caller knows to be a file's, without asking the file system.
bool MatchFileNameList(LPCSTR pszName, const CString& strPatterns);
// The pattern of a file's type: "*" and the extension of its name ("*.doc" for
// "C:\Letters\May.doc"); empty for a name without one, whatever dots the folders have.
CString FileTypePattern(LPCSTR pszPath);
// Appends the pattern to the ";"-separated list, after a ";" unless the list is empty or ends in
// one, when no pattern of the list is the same (without regard to case). Whether it was appended.
bool AddPatternToList(CString& strPatterns, LPCSTR pszPattern);
