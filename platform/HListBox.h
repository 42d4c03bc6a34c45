// CHListBox: a list box that scrolls sideways: its horizontal extent follows its widest entry,
// whichever way entries are added or removed (the list's own messages included). The list needs
// WS_HSCROLL for the scroll bar to show. Used as a control of a dialog (SubclassDlgItem or
// DDX_Control) on the dialog's thread.
#pragma once

#include "mfc/ListBox.h"

class CHListBox : public CListBox
{
    DECLARE_DYNAMIC(CHListBox)
public:
    CHListBox();

    // The width in pixels of the widest entry, as the extent was last set.
    int GetWidestEntry() const { return m_nWidest; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;

private:
    // Owner-drawn lists without LBS_HASSTRINGS keep item data in place of texts.
    BOOL KeepsStrings() const;
    // Width of one text in the list's font, with a margin on each side.
    int TextWidth(LPCSTR lpszText) const;
    void MeasureAll();
    void SetWidest(int nWidest);

    int m_nWidest;
};
