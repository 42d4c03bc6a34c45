// Where the HTML view finds pages and images, all of them local:
//   res://<module path>/[<type>/]<name>   a resource of a module (pages RT_HTML, images RT_BITMAP
//                                         unless a type is given: a number, "#number" or a name)
//   file://<path>, C:\<path>              a file (never a network path)
// and which other addresses are handed to the shell (http, https, ftp, mailto).
#pragma once

#include "mfc/String.h"

#include <string>

// The address of href on the page at strBase: relative addresses name resources of the same
// module or files in the same folder; "#name" stays on the page.
CString ResolveHtmlUrl(const CString& strBase, const CString& href);
// The address without its "#fragment", and the fragment alone.
CString HtmlUrlWithoutFragment(const CString& strUrl);
CString HtmlUrlFragment(const CString& strUrl);
// Whether the view shows the address itself (a resource, a local file, about:blank).
BOOL IsLocalHtmlUrl(const CString& strUrl);
// Whether the address is one the shell may open for the user (web, ftp and mail addresses).
BOOL IsShellHtmlUrl(const CString& strUrl);
// The bytes of a local page; FALSE when it cannot be found or read, or is too large. A mail message
// (".eml") or text file (".txt") becomes a page that shows its text as written.
BOOL LoadHtmlText(const CString& strUrl, std::string& text);
BOOL IsPlainTextFile(const CString& strPath);
// The text as a page of preformatted text, its markup characters escaped and its CRs left out.
std::string PlainTextPage(const std::string& text);
// A bitmap from a resource or a .bmp file; NULL when there is none. The caller deletes it.
HBITMAP LoadHtmlImage(const CString& strUrl);
