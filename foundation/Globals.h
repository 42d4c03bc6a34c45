// CGlobals: the process-wide state every subsystem shares: the system's version flags, the
// preferences and the colours and brushes the custom controls paint with.
#pragma once

#include "foundation/Settings.h"

class CGlobals
{
public:
    CGlobals();
    ~CGlobals();

    CGlobals(const CGlobals&) = delete;
    CGlobals& operator=(const CGlobals&) = delete;

    // Versions of the system, from its version information.
    BOOL m_bNT4OrOlder;   // NT platform, major version below 5
    BOOL m_bNT;           // NT platform
    BOOL m_bNT5;          // NT platform, major version 5 or later
    BOOL m_bWin9x;        // Windows 9x platform
    BOOL m_bWinMe;        // 9x platform, version 4.90
    int m_nWinXP;         // the minor version (1) on NT 5.1, else 0

    CSettings m_settings;

    // Set at start-up (LoadProgramResources).
    HCURSOR m_hBusyCursor;          // the program's cursor 131
    HICON m_hAppIcon;               // the program's icon 130 at its natural size
    CString m_strResourceDllPath;   // "Pentra.dll" in the program folder

    COLORREF m_clrBtnFace;
    COLORREF m_clrBtnShadow;
    COLORREF m_clrBtnDkShadow;
    COLORREF m_clrBtnLight;
    COLORREF m_clrBtnHilite;
    COLORREF m_clrBtnText;
    COLORREF m_clrGrayText;
    COLORREF m_clrWindowFrame;
    COLORREF m_clrHilite;
    COLORREF m_clrHiliteText;
    COLORREF m_clrBlue;       // 0xFF0000
    HBRUSH m_hbrBtnShadow;    // the system's, not freed
    HBRUSH m_hbrBtnHilite;    // the system's, not freed
    HBRUSH m_hbrBtnFace;
    HBRUSH m_hbrHilite;
    HBRUSH m_hbrBtnDkShadow;
    HBRUSH m_hbrHalftone;     // between button face and button highlight
    int m_nBitsPerPixel;

    // Loads the busy cursor and the icon from the program's own resources and names the UI
    // resource library; called once the preferences know the program folder.
    void LoadProgramResources(HINSTANCE hProgram);

private:
    void ReadVersion();
    void LoadLook();
    HBRUSH CreateHalftoneBrush() const;
};

// The one instance of the process, built on first use.
CGlobals& GetGlobals();

// Face names of the fonts the windows ask for.
extern const char g_szFontTahoma[];
extern const char g_szFontMsSansSerif[];
extern const char g_szFontArial[];
