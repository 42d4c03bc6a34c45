/*
 * Turns a size in tenths of a point into a screen font.
 */
#include "mfc/Font.h"

#include <string.h>

IMPLEMENT_DYNAMIC(CFont, CGdiObject)

BOOL CFont::CreatePointFont(int nPointSize, LPCSTR lpszFaceName)
{
    LOGFONTA lf = {};
    HDC hDC = ::GetDC(nullptr);
    // At 96 dots per inch, 120 gives -16; a negative height asks for character height, not cell
    // height.
    lf.lfHeight = -::MulDiv(nPointSize, ::GetDeviceCaps(hDC, LOGPIXELSY), 720);
    ::ReleaseDC(nullptr, hDC);
    lf.lfCharSet = DEFAULT_CHARSET;
    strncpy(lf.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}
