// CBalloonTip: a tooltip of the program's own: a borderless pop-up shaped as a rounded speech
// balloon whose tail points at a spot, showing a text and an optional icon.
//
// A page registers its controls (AddTool, AddToolWithIcon) and passes the tip every mouse message
// it sees (RelayEvent, from its PreTranslateMessage). Resting the mouse on a registered control for
// half a second shows the balloon; moving off the spot or pressing a button hides it. Show puts
// the balloon up at once (after the same delay) at a spot of the page's choosing; it then stays
// until the mouse has moved off the spot, which is looked at every 5 seconds, or a button is
// pressed. Destroying the window frees the icons it loaded and forgets the controls. Used on the
// thread of its owner.
#pragma once

#include "mfc/Font.h"
#include "mfc/Rgn.h"
#include "mfc/Size.h"
#include "mfc/Wnd.h"

#include <map>
#include <vector>

class CBalloonTip : public CWnd
{
    DECLARE_DYNAMIC(CBalloonTip)
public:
    // The timers of the balloon window.
    enum { TIMER_HOVER_SHOW = 100, TIMER_HOVER_WATCH = 101, TIMER_SHOW = 102, TIMER_SHOW_WATCH = 103 };

    CBalloonTip();
    ~CBalloonTip() override;

    // The hidden balloon window, owned by pParentWnd.
    BOOL Create(CWnd* pParentWnd);

    // Registers a control (replacing what it had): the text, and an icon the caller keeps.
    void AddTool(HWND hWndControl, LPCSTR lpszText, HICON hIcon = nullptr);
    // The same with an icon resource, which the tip loads and destroys with its window.
    BOOL AddToolWithIcon(HWND hWndControl, LPCSTR lpszText, UINT nIconID);
    // The icon shown (NULL: none); its size is taken from its hot spot.
    void SetIcon(HICON hIcon);

    // Shows the text with its tail at pPoint (NULL: the mouse), after the delay, until the mouse
    // has moved away.
    void Show(LPCSTR lpszText, const POINT* pPoint = nullptr);
    // Arms the hover: the text shows after the delay if the mouse is still at the spot then.
    void ShowDelayed(LPCSTR lpszText, const POINT* pPoint = nullptr);
    // The owner's mouse messages.
    void RelayEvent(const MSG* pMsg);

    const CString& GetText() const { return m_strText; }
    HICON GetIcon() const { return m_hIcon; }
    CSize GetIconSize() const { return CSize(m_cxIcon, m_cyIcon); }
    HWND GetCurrentTool() const { return m_hCurrentTool; }
    BOOL IsTailOnTop() const { return m_bTailOnTop; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    struct Tool
    {
        CString strText;
        HICON hIcon;
    };

    // The balloon's outline for the current text, icon and spot, in window coordinates; sets the
    // tail's side and gives the body's size (the window is 25 pixels taller for the tail).
    BOOL BuildRegion(CDC* pDC, CRgn& region, CSize& sizeBody);
    // Gives the window its outline and shows it at the spot, on top, without activating it.
    void PlaceAndShow();
    void Hide();
    // Sets the spot and text and starts the timer that shows the balloon after the delay.
    void Arm(UINT_PTR nTimer, LPCSTR lpszText, const POINT* pPoint);
    void KillTimers();
    BOOL IsCursorAtPoint() const;

    CString m_strClass;
    UINT m_nDelay;
    POINT m_point;
    CString m_strText;
    UINT_PTR m_nShowTimer;
    UINT_PTR m_nHideTimer;
    HICON m_hIcon;
    int m_cxIcon;
    int m_cyIcon;
    CFont m_font;
    std::map<HWND, Tool> m_tools;
    std::vector<HICON> m_loadedIcons;
    BOOL m_bForced;
    BOOL m_bTailOnTop;
    HWND m_hCurrentTool;
    HWND m_hFocusAtArming;
};
