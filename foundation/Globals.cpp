/*
 * Gathers in the constructor the system's version flags, its colours, the brushes and the screen
 * depth that the whole process shares. The program's cursor, icon and library path come in a
 * separate call, since they need a module handle and the program folder. Order matters while
 * loading: colours are read before the brushes mixed from them, and the screen depth before the
 * halftone brush, whose form depends on it.
 */
#include "foundation/Globals.h"

#include "foundation/AppPaths.h"

const char g_szFontTahoma[] = "Tahoma";
const char g_szFontMsSansSerif[] = "MS Sans Serif";
const char g_szFontArial[] = "Arial";

namespace {

// Pattern screens (8 bits per pixel or fewer) cannot show the mixed colour: they get a checkerboard.
const int kMaxPatternDepth = 8;

const UINT kBusyCursorId = 131;
const UINT kAppIconId = 130;

}

CGlobals::CGlobals() : m_hBusyCursor(nullptr), m_hAppIcon(nullptr)
{
    ReadVersion();
    LoadLook();
}

CGlobals::~CGlobals()
{
    ::DeleteObject(m_hbrBtnFace);
    ::DeleteObject(m_hbrHilite);
    ::DeleteObject(m_hbrBtnDkShadow);
    ::DeleteObject(m_hbrHalftone);
    // LoadImageA without LR_SHARED gives an icon this object owns. The cursor from LoadCursorA is
    // shared and must not be destroyed.
    if (m_hAppIcon != nullptr)
        ::DestroyIcon(m_hAppIcon);
}

void CGlobals::LoadProgramResources(HINSTANCE hProgram)
{
    m_hBusyCursor = ::LoadCursorA(hProgram, MAKEINTRESOURCEA(kBusyCursorId));
    // A second call keeps the icon already held; loading it again would leak the first one.
    if (m_hAppIcon == nullptr)
        m_hAppIcon = (HICON)::LoadImageA(hProgram, MAKEINTRESOURCEA(kAppIconId), IMAGE_ICON, 0, 0, 0);
    m_strResourceDllPath = GetAppFilePath("Pentra.dll");
}

void CGlobals::ReadVersion()
{
    // Zeroed first: if the call fails, the platform matches neither constant and every flag ends
    // up 0.
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    ::GetVersionExA(&version);
    BOOL bNT = version.dwPlatformId == VER_PLATFORM_WIN32_NT;
    BOOL b9x = version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
    m_bNT = bNT;
    m_bNT4OrOlder = bNT && version.dwMajorVersion < 5;
    m_bNT5 = bNT && version.dwMajorVersion >= 5;
    m_bWin9x = b9x;
    m_bWinMe = b9x && version.dwMajorVersion == 4 && version.dwMinorVersion == 90;
    m_nWinXP = bNT && version.dwMajorVersion == 5 && version.dwMinorVersion == 1 ? 1 : 0;
}

void CGlobals::LoadLook()
{
    m_clrBtnFace = ::GetSysColor(COLOR_BTNFACE);
    m_clrBtnShadow = ::GetSysColor(COLOR_BTNSHADOW);
    m_clrBtnDkShadow = ::GetSysColor(COLOR_3DDKSHADOW);
    m_clrBtnLight = ::GetSysColor(COLOR_3DLIGHT);
    m_clrBtnHilite = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    m_clrBtnText = ::GetSysColor(COLOR_BTNTEXT);
    m_clrGrayText = ::GetSysColor(COLOR_GRAYTEXT);
    m_clrWindowFrame = ::GetSysColor(COLOR_WINDOWFRAME);
    m_clrHilite = ::GetSysColor(COLOR_HIGHLIGHT);
    m_clrHiliteText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    // A COLORREF is laid out 0x00BBGGRR, so this is pure blue, not red.
    m_clrBlue = 0xFF0000;

    m_hbrBtnShadow = ::GetSysColorBrush(COLOR_BTNSHADOW);
    m_hbrBtnHilite = ::GetSysColorBrush(COLOR_BTNHIGHLIGHT);
    m_hbrBtnFace = ::CreateSolidBrush(m_clrBtnFace);
    m_hbrHilite = ::CreateSolidBrush(m_clrHilite);
    m_hbrBtnDkShadow = ::CreateSolidBrush(m_clrBtnDkShadow);

    HDC hScreen = ::GetDC(nullptr);
    m_nBitsPerPixel = ::GetDeviceCaps(hScreen, BITSPIXEL);
    ::ReleaseDC(nullptr, hScreen);
    m_hbrHalftone = CreateHalftoneBrush();
}

HBRUSH CGlobals::CreateHalftoneBrush() const
{
    if (m_nBitsPerPixel > kMaxPatternDepth) {
        // Each channel is averaged on its own: a face of 192 and a highlight of 255 give 223.
        return ::CreateSolidBrush(RGB((GetRValue(m_clrBtnFace) + GetRValue(m_clrBtnHilite)) / 2,
                                      (GetGValue(m_clrBtnFace) + GetGValue(m_clrBtnHilite)) / 2,
                                      (GetBValue(m_clrBtnFace) + GetBValue(m_clrBtnHilite)) / 2));
    }
    // A packed two-colour 8 x 8 bitmap: rows of 4 bytes alternating 0x55 and 0xAA.
    struct
    {
        // A packed DIB has its header, colour table and pixels directly behind one another, so the
        // order of these members must stay.
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
        BYTE rows[8][4];
    } dib = {};
    dib.header.biSize = sizeof(dib.header);
    dib.header.biWidth = 8;
    dib.header.biHeight = 8;
    dib.header.biPlanes = 1;
    dib.header.biBitCount = 1;
    dib.header.biCompression = BI_RGB;
    const COLORREF colours[2] = {m_clrBtnFace, m_clrBtnHilite};
    for (int i = 0; i < 2; i++) {
        // Copied channel by channel, because RGBQUAD stores blue first and COLORREF red first.
        dib.colours[i].rgbRed = GetRValue(colours[i]);
        dib.colours[i].rgbGreen = GetGValue(colours[i]);
        dib.colours[i].rgbBlue = GetBValue(colours[i]);
    }
    // Only the first byte holds the row's 8 pixels; the other three pad it to the 4 bytes a DIB
    // row needs.
    for (int row = 0; row < 8; row++)
        dib.rows[row][0] = row % 2 == 0 ? 0x55 : 0xAA;
    return ::CreateDIBPatternBrushPt(&dib, DIB_RGB_COLORS);
}

CGlobals& GetGlobals()
{
    static CGlobals s_globals;
    return s_globals;
}
