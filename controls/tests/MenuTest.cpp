/*
 * Checks an owner-drawn menu without opening it on the screen: menus are loaded from resources,
 * given tool bar images, then asked to measure and draw single items into pictures whose pixels
 * are compared. The MenuTest fixture loads a fresh menu for each of its tests; Popup reaches the
 * pop-ups, and their records lead to images, texts and item data. ScopedLook sets look switches
 * shared by the whole program, so it must stand before the calls whose result depends on the look,
 * and adding images is one of them. Many expected colours and sizes are worked out from system
 * colours, system metrics and the current menu font.
 */
#include "controls/MenuDrawing.h"
#include "controls/MenuImages.h"
#include "controls/MenuLook.h"
#include "controls/TQMenu.h"
#include "controls/tests/MenuTestIds.h"
#include "controls/tests/Pixels.h"
#include "mfc/testkit/MouseInput.h"
#include "mfc/testkit/PngFile.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestWait.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Positions in the test menu's pop-ups.
enum { FILEMENU_OPEN = 0, FILEMENU_SAVE = 1, FILEMENU_SEPARATOR = 2, FILEMENU_SAVEAS = 3, FILEMENU_EXIT = 4 };
// Separators take a position too, so Refresh is at 4 and not at 3; calls by position and GetRecord
// share this numbering.
enum { VIEWMENU_TOOLBAR = 0, VIEWMENU_LARGE = 1, VIEWMENU_SMALL = 2, VIEWMENU_SEPARATOR = 3, VIEWMENU_REFRESH = 4, VIEWMENU_OPEN = 5 };
// The fill colours of the tool bar images.
const COLORREF kOpenRed = RGB(255, 0, 0);
const COLORREF kSaveGreen = RGB(0, 128, 0);
const COLORREF kRefreshBlue = RGB(0, 0, 255);
// Background for the pictures: a pixel still magenta after drawing was left untouched or is clear
// in the image, so no image fill may have this colour.
const COLORREF kMagenta = RGB(255, 0, 255);
// The frame colour expected around selected items in the XP look; the fill of the selection is
// derived from it with Lighten.
const COLORREF kSelectionFrame = RGB(0x3B, 0x5E, 0x7C);

// Sets the look switches and the system's class for a test, and puts them back.
class ScopedLook
{
public:
    // The class in force is read in the initialiser list, before the body overwrites it. With the
    // default OS_NT_OTHER the look follows bXPElsewhere, so a test does not depend on the system
    // that runs it.
    ScopedLook(BOOL bXPElsewhere, int nOSClass = CMenuLook::OS_NT_OTHER) : m_nOSClass(CMenuLook::GetOSClass())
    {
        CMenuLook::SetXPLookElsewhere(bXPElsewhere);
        CMenuLook::SetOSClass(nOSClass);
    }
    // The switch goes back to FALSE, not to an earlier value, so a scope nested in another would
    // end the outer one's XP look.
    ~ScopedLook()
    {
        CMenuLook::SetXPLookElsewhere(FALSE);
        CMenuLook::SetOSClass(m_nOSClass);
    }

private:
    int m_nOSClass;
};

// FromHandlePermanent finds only menus that have a lasting C++ object, which a pop-up of the tree
// must have. The check is not fatal, so a null pointer is still handed to the caller.
TQMenu* Popup(TQMenu& menu, int nPos)
{
    CMenu* pMenu = CMenu::FromHandlePermanent(::GetSubMenu(menu, nPos));
    EXPECT_TRUE(pMenu != nullptr && pMenu->IsKindOf(RUNTIME_CLASS(TQMenu)));
    return static_cast<TQMenu*>(pMenu);
}

// A record without a list counts as zero images, so callers need no check of their own.
int ImageCount(const CMenuItemRecord* pRecord)
{
    return pRecord->m_hImages != nullptr ? ImageList_GetImageCount(pRecord->m_hImages) : 0;
}

// The pixel at (x, y) of an image of a list, drawn transparently on magenta.
COLORREF ImagePixel(HIMAGELIST hImages, int nImage, int x, int y)
{
    // The picture is larger than the 16 x 15 and 20 x 20 test images, and the image is drawn at
    // its origin, so x and y are coordinates within the image.
    CPixels pixels(24, 24);
    pixels.Fill(kMagenta);
    ImageList_Draw(hImages, nImage, pixels.GetDC()->m_hDC, 0, 0, ILD_TRANSPARENT);
    return pixels.Pixel(x, y);
}

// The width of a text in the menu font.
int MenuTextWidth(const std::wstring& text)
{
    HDC hdc = ::GetDC(nullptr);
    // The font must be deleted here, and only after the old one is selected back, since a font in
    // use by a device context must not be deleted.
    HFONT hFont = TQMenu::CreateMenuFont();
    HGDIOBJ hOld = ::SelectObject(hdc, hFont);
    // The text is measured as it stands: an ampersand or a trailing space counts like any other
    // character, which the alignment and width tests depend on.
    SIZE size = {0, 0};
    ::GetTextExtentPoint32W(hdc, text.c_str(), (int)text.size(), &size);
    ::SelectObject(hdc, hOld);
    ::DeleteObject(hFont);
    ::ReleaseDC(nullptr, hdc);
    return size.cx;
}

std::wstring Wide(const CString& text)
{
    CWideString wide;
    wide.Append(text);
    return std::wstring(wide.GetBuffer(), wide.GetLength());
}

// Holds the menu that each test starts from. When the load in SetUp fails, the fatal assertion
// keeps the test body from running.
class MenuTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_menu.LoadMenu(IDR_TESTMENU)); }

    // The item drawn alone into a picture of its size, as the system asks for it.
    void DrawRecordInto(CPixels& pixels, TQMenu& popup, int nPos, UINT nState)
    {
        DRAWITEMSTRUCT item = {};
        item.CtlType = ODT_MENU;
        item.itemID = popup.GetMenuItemID(nPos);
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = nState;
        // For a menu item this field carries the menu's handle instead of a window's, hence the
        // cast.
        item.hwndItem = (HWND)popup.m_hMenu;
        item.hDC = pixels.GetDC()->m_hDC;
        // The item fills the whole picture, so pixel positions in the tests count from the item's
        // top left corner.
        item.rcItem = {0, 0, pixels.Width(), pixels.Height()};
        // The record's address ties the request to an item; a value that belongs to no record of
        // the tree is ignored.
        item.itemData = (ULONG_PTR)popup.GetRecord(nPos);
        popup.DrawItem(&item);
    }

    // Asks the bar's menu, not the pop-up, so the answer also depends on the bar finding the
    // record in its tree. The structure starts zeroed: a refused item comes back with width and
    // height 0.
    MEASUREITEMSTRUCT Measure(TQMenu& popup, int nPos)
    {
        MEASUREITEMSTRUCT item = {};
        item.CtlType = ODT_MENU;
        item.itemID = popup.GetMenuItemID(nPos);
        item.itemData = (ULONG_PTR)popup.GetRecord(nPos);
        m_menu.MeasureItem(&item);
        return item;
    }

    TQMenu m_menu;
};

// Walks the bar and then the items of both pop-ups, comparing what Windows holds with what the
// TQMenu objects hold: handles, counts, types and item data must agree.
TEST_F(MenuTest, ABarOfPopupsBecomesPlainStringsOpeningOwnerDrawnPopups)
{
    ASSERT_EQ(m_menu.GetMenuItemCount(), 2u);
    const char* kTitles[] = {"&File", "&View"};
    const UINT kItemCounts[] = {5, 6};
    for (int nBar = 0; nBar < 2; nBar++) {
        MENUITEMINFOA info = {};
        // GetMenuItemInfo needs the size set beforehand and fills in only what the mask asks for.
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_SUBMENU;
        ASSERT_TRUE(::GetMenuItemInfoA(m_menu, (UINT)nBar, TRUE, &info));
        // MFT_STRING is zero and cannot be tested for by itself, so a plain string shows by the
        // absence of the other types.
        EXPECT_EQ(info.fType & (MFT_OWNERDRAW | MFT_SEPARATOR), 0u);
        EXPECT_EQ(m_menu.GetRecord(nBar)->m_nFlags, 0x410u);
        CString strTitle;
        m_menu.GetMenuString((UINT)nBar, strTitle, MF_BYPOSITION);
        EXPECT_EQ(strTitle, kTitles[nBar]);

        TQMenu* pPopup = Popup(m_menu, nBar);
        ASSERT_NE(pPopup, nullptr);
        EXPECT_EQ(info.hSubMenu, pPopup->m_hMenu);
        ASSERT_EQ(pPopup->GetMenuItemCount(), kItemCounts[nBar]);
        for (int nPos = 0; nPos < (int)kItemCounts[nBar]; nPos++) {
            MENUITEMINFOA item = {};
            item.cbSize = sizeof item;
            item.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_STATE;
            ASSERT_TRUE(::GetMenuItemInfoA(*pPopup, (UINT)nPos, TRUE, &item));
            EXPECT_NE(item.fType & MFT_OWNERDRAW, 0u);
            // Windows hands this value back as itemData when an item is to be measured or drawn,
            // so it must be the record's address.
            EXPECT_EQ(item.dwItemData, (ULONG_PTR)pPopup->GetRecord(nPos));
            // A separator is owner-drawn as well but keeps its separator type: position 2 of File
            // and position 3 of View.
            BOOL bSeparator = (nBar == 0 && nPos == FILEMENU_SEPARATOR) || (nBar == 1 && nPos == VIEWMENU_SEPARATOR);
            EXPECT_EQ((item.fType & MFT_SEPARATOR) != 0, bSeparator) << nBar << "/" << nPos;
        }
    }
    TQMenu* pView = Popup(m_menu, 1);
    EXPECT_EQ(pView->GetMenuState(VIEWMENU_REFRESH, MF_BYPOSITION) & MF_GRAYED, (UINT)MF_GRAYED);
    EXPECT_EQ(pView->GetMenuState(VIEWMENU_TOOLBAR, MF_BYPOSITION) & MF_CHECKED, (UINT)MF_CHECKED);
    TQMenu named;
    ASSERT_TRUE(named.LoadMenu("TESTNAMED"));
    EXPECT_EQ(Popup(named, 0)->GetItemText(0), "&Copy \tCtrl+C");
    // A greyed pop-up of the bar stays greyed as a plain item.
    EXPECT_EQ(named.GetMenuState(1, MF_BYPOSITION) & MF_GRAYED, (UINT)MF_GRAYED);
    EXPECT_EQ(named.GetMenuState(0, MF_BYPOSITION) & MF_GRAYED, 0u);
}

// Works the column out again from the finished texts: first the widest text, then, for each text
// with a tab, that its padding reaches this width and would not with one space fewer.
TEST_F(MenuTest, AcceleratorsLineUpAtTheWidestTextBeforeATabPlusOneSpace)
{
    for (int nBar = 0; nBar < 2; nBar++) {
        TQMenu* pPopup = Popup(m_menu, nBar);
        int nWidest = 0;
        for (int nPos = 0; nPos < pPopup->GetRecordCount(); nPos++) {
            std::wstring text = Wide(pPopup->GetItemText(nPos));
            // Without a tab, find gives npos and substr takes the whole text, so items without an
            // accelerator widen the column too.
            std::wstring before = text.substr(0, text.find(L'\t'));
            // The padding already added is stripped first, or a padded text would set its own
            // target.
            while (!before.empty() && before.back() == L' ')
                before.pop_back();
            nWidest = std::max(nWidest, MenuTextWidth(before + L" "));
        }
        for (int nPos = 0; nPos < pPopup->GetRecordCount(); nPos++) {
            std::wstring text = Wide(pPopup->GetItemText(nPos));
            size_t nTab = text.find(L'\t');
            // A text without a tab must not be padded. Empty texts are let through before back(),
            // which needs at least one character.
            if (nTab == std::wstring::npos) {
                EXPECT_TRUE(text.empty() || text.back() != L' ') << nBar << "/" << nPos;
                continue;
            }
            std::wstring before = text.substr(0, nTab);
            // Say the widest text with its space is 50 pixels, a space is 3 and this text is 41:
            // three spaces give 50, which is enough, and two give 47, which is not.
            EXPECT_GE(MenuTextWidth(before), nWidest) << nBar << "/" << nPos;
            EXPECT_LT(MenuTextWidth(before.substr(0, before.size() - 1)), nWidest) << nBar << "/" << nPos;
        }
    }
    EXPECT_EQ(Popup(m_menu, 0)->GetItemText(FILEMENU_SAVEAS), "Save &as...");
    // The last three characters are the tab and F5, so the padding went in before the tab and left
    // the accelerator alone.
    EXPECT_EQ(Popup(m_menu, 1)->GetItemText(VIEWMENU_REFRESH).Right(3), "\tF5");
}

// The menu font of the system, replaced for the life of the object (not saved).
class ScopedMenuFont
{
public:
    explicit ScopedMenuFont(LONG lHeight) : m_metrics()
    {
        m_metrics.cbSize = sizeof m_metrics;
        ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof m_metrics, &m_metrics, 0);
        // Only the height differs from the metrics found, so the other settings keep their values.
        // The original stays in m_metrics for the destructor.
        NONCLIENTMETRICSA changed = m_metrics;
        changed.lfMenuFont.lfHeight = lHeight;
        m_bChanged = ::SystemParametersInfoA(SPI_SETNONCLIENTMETRICS, sizeof changed, &changed, 0);
    }
    // Puts the metrics back only if the change went through.
    ~ScopedMenuFont()
    {
        if (m_bChanged)
            ::SystemParametersInfoA(SPI_SETNONCLIENTMETRICS, sizeof m_metrics, &m_metrics, 0);
    }
    BOOL IsChanged() const { return m_bChanged; }

private:
    NONCLIENTMETRICSA m_metrics;
    BOOL m_bChanged;
};

TEST_F(MenuTest, AligningEndsWhenASpaceAddsNoWidth)
{
    // In a font one pixel high a space has no width, while the widest text has some.
    ScopedMenuFont tiny(-1);
    ASSERT_TRUE(tiny.IsChanged());
    // The condition this test is about: with spaces of no width, padding until the column is
    // reached would never get there.
    ASSERT_EQ(MenuTextWidth(L"   "), 0);
    // m_menu was loaded in SetUp with the usual font, so a second menu is loaded while the tiny
    // one is in force. Its text must end up with a single space before the tab.
    TQMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TESTMENU));
    EXPECT_EQ(Popup(menu, 0)->GetItemText(FILEMENU_OPEN), "&Open \tCtrl+O");
}

// Each template must fail as a whole, leaving neither a menu handle nor records of items read
// before the damage was met.
TEST_F(MenuTest, ExtendedAndDamagedTemplatesAreRefused)
{
    // The last number is not among the test ids and covers an id without a menu.
    for (UINT nID : {(UINT)IDR_MENU_EXTENDED, (UINT)IDR_MENU_CUT_TEXT, (UINT)IDR_MENU_NO_END, (UINT)IDR_MENU_BAD_HEADER, 31999u}) {
        TQMenu menu;
        EXPECT_FALSE(menu.LoadMenu(nID)) << nID;
        EXPECT_EQ(menu.m_hMenu, nullptr) << nID;
        EXPECT_EQ(menu.GetRecordCount(), 0) << nID;
    }
    // A menu that held items before is emptied by the failure.
    EXPECT_FALSE(m_menu.LoadMenu(IDR_MENU_CUT_TEXT));
    EXPECT_EQ(m_menu.GetRecordCount(), 0);
    // The same object can be loaded again after a failed load.
    EXPECT_TRUE(m_menu.LoadMenu(IDR_TESTMENU));
}

// The size is 16 x 15 at the start, stays so with the 16 x 15 bar, becomes 20 x 20 with the larger
// one and remains 20 x 20 when the small bar is added again.
TEST_F(MenuTest, TheIconSizeGrowsToTwentyAndNeverShrinks)
{
    EXPECT_EQ(m_menu.GetIconSize().cx, 16);
    EXPECT_EQ(m_menu.GetIconSize().cy, 15);
    ASSERT_TRUE(m_menu.AddToolbarImages(IDR_TESTMENU));
    EXPECT_EQ(m_menu.GetIconSize().cx, 16);
    EXPECT_EQ(m_menu.GetIconSize().cy, 15);
    ASSERT_TRUE(m_menu.AddToolbarImages(IDR_TESTBAR20));
    EXPECT_EQ(m_menu.GetIconSize().cx, 20);
    EXPECT_EQ(m_menu.GetIconSize().cy, 20);
    // The pop-ups holding items with images take the size too.
    EXPECT_EQ(Popup(m_menu, 0)->GetIconSize().cx, 20);
    ASSERT_TRUE(m_menu.AddToolbarImages(IDR_TESTMENU));
    EXPECT_EQ(m_menu.GetIconSize().cx, 20);
    EXPECT_EQ(m_menu.GetIconSize().cy, 20);
    // A damaged or missing tool bar adds nothing.
    EXPECT_FALSE(m_menu.AddToolbarImages(IDR_TESTBAR_CUT));
    EXPECT_FALSE(m_menu.AddToolbarImages(31999));
}

TEST_F(MenuTest, ACommandInTwoPopupsGetsItsImageInBothAndASeparatorShiftsNoImage)
{
    ScopedLook look(FALSE);
    ASSERT_TRUE(m_menu.AddToolbarImages(IDR_TESTMENU));
    TQMenu* pFile = Popup(m_menu, 0);
    TQMenu* pView = Popup(m_menu, 1);
    struct Expected
    {
        TQMenu* pMenu;
        int nPos;
        COLORREF clrFill;  // CLR_INVALID: no image
    };
    // Open stands in both pop-ups and must be red in both. Refresh comes after a separator and
    // still gets blue, so an item's position does not decide which image it gets.
    const Expected kExpected[] = {
        {pFile, FILEMENU_OPEN, kOpenRed},       {pFile, FILEMENU_SAVE, kSaveGreen},     {pFile, FILEMENU_SAVEAS, CLR_INVALID},
        {pFile, FILEMENU_EXIT, CLR_INVALID},    {pView, VIEWMENU_TOOLBAR, CLR_INVALID}, {pView, VIEWMENU_REFRESH, kRefreshBlue},
        {pView, VIEWMENU_OPEN, kOpenRed},
    };
    for (const Expected& e : kExpected) {
        const CMenuItemRecord* pRecord = e.pMenu->GetRecord(e.nPos);
        SCOPED_TRACE(e.pMenu->GetItemText(e.nPos));
        EXPECT_EQ(pRecord->HasIcon(), e.clrFill != CLR_INVALID);
        if (e.clrFill != CLR_INVALID) {
            // The point (7, 7) is near the middle of a 16 x 15 image, within the coloured shape
            // and away from its clear surround.
            EXPECT_EQ(ImagePixel(pRecord->m_hImages, pRecord->m_nImage, 7, 7), e.clrFill);
        }
        // Each item keeps its own record, text and state.
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_DATA | MIIM_FTYPE;
        ASSERT_TRUE(::GetMenuItemInfoA(*e.pMenu, (UINT)e.nPos, TRUE, &info));
        // Adding an image must not move the record, because Windows still holds its address as the
        // item's data.
        EXPECT_EQ(info.dwItemData, (ULONG_PTR)pRecord);
        EXPECT_NE(info.fType & MFT_OWNERDRAW, 0u);
    }
    // This item shares its command with Open in the File pop-up, yet keeps its own text; the
    // greyed and checked states survive the new images too.
    EXPECT_EQ(pView->GetItemText(VIEWMENU_OPEN), "Open &again");
    EXPECT_EQ(pView->GetMenuState(VIEWMENU_REFRESH, MF_BYPOSITION) & MF_GRAYED, (UINT)MF_GRAYED);
    EXPECT_EQ(pFile->GetMenuState(FILEMENU_SAVE, MF_BYPOSITION) & MF_CHECKED, (UINT)MF_CHECKED);
}

TEST_F(MenuTest, ImagesForACommandNotInTheMenuAddNothing)
{
    // The list belongs to the test, which destroys it at the end.
    HIMAGELIST hImages = ImageList_Create(16, 15, 0xFF, 1, 1);
    ASSERT_TRUE(m_menu.AddBitmapToList(hImages, IDR_TESTMENU));
    // Counts are taken first, to show that the refused calls add no record to the bar or to either
    // pop-up.
    int nCounts[3] = {m_menu.GetRecordCount(), Popup(m_menu, 0)->GetRecordCount(), Popup(m_menu, 1)->GetRecordCount()};
    EXPECT_FALSE(m_menu.SetItemImage("Nowhere", ID_TEST_NOT_IN_MENU, hImages, 0));
    EXPECT_FALSE(m_menu.SetItemImage((LPCSTR) nullptr, 0, hImages, 0));
    EXPECT_EQ(m_menu.GetRecordCount(), nCounts[0]);
    EXPECT_EQ(Popup(m_menu, 0)->GetRecordCount(), nCounts[1]);
    EXPECT_EQ(Popup(m_menu, 1)->GetRecordCount(), nCounts[2]);

    // A new image replaces the old one; a text given with it replaces the text.
    EXPECT_TRUE(m_menu.SetItemImage("&Quit", ID_TEST_EXIT, hImages, 1));
    const CMenuItemRecord* pExit = Popup(m_menu, 0)->GetRecord(FILEMENU_EXIT);
    // Image 1 of the source list is found at index 0 here: the record has a list of its own,
    // holding just this item's picture.
    EXPECT_EQ(ImagePixel(pExit->m_hImages, 0, 7, 7), kSaveGreen);
    EXPECT_TRUE(m_menu.SetItemImage((LPCSTR) nullptr, ID_TEST_EXIT, hImages, 2));
    // There is still one image after the second call, so it took the place of the first. The null
    // text left the wording of the first call as it was.
    EXPECT_EQ(ImageCount(pExit), 1);
    EXPECT_EQ(ImagePixel(pExit->m_hImages, 0, 7, 7), kRefreshBlue);
    EXPECT_EQ(Popup(m_menu, 0)->GetItemText(FILEMENU_EXIT), "&Quit");
    // Without a list the item loses its image.
    EXPECT_TRUE(m_menu.SetItemImage((LPCSTR) nullptr, ID_TEST_EXIT, nullptr, 0));
    EXPECT_FALSE(pExit->HasIcon());
    ImageList_Destroy(hImages);
}

// Images are added within each look's scope, for their number follows the look in force at that
// moment.
TEST_F(MenuTest, ARecordHoldsOneImageInTheClassicLookAndThreeInTheXPLook)
{
    {
        ScopedLook classic(FALSE);
        ASSERT_TRUE(m_menu.AddToolbarImages(IDR_TESTMENU));
        EXPECT_EQ(ImageCount(Popup(m_menu, 0)->GetRecord(FILEMENU_OPEN)), 1);
    }
    ScopedLook xp(TRUE);
    // A second menu starts without images, so none from the classic part can affect the count.
    TQMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TESTMENU));
    ASSERT_TRUE(menu.AddToolbarImages(IDR_TESTMENU));
    EXPECT_EQ(ImageCount(Popup(menu, 0)->GetRecord(FILEMENU_OPEN)), 3);
    EXPECT_EQ(ImageCount(Popup(menu, 1)->GetRecord(VIEWMENU_REFRESH)), 3);
}

// Runs each conversion on a four-pixel bitmap where the face colour alternates with two others.
// Face pixels must come out exactly as before, since that colour marks the clear parts of an
// item's image.
TEST(MenuImagesTest, FadingAndShadowingLeaveFacePixelsAlone)
{
    const COLORREF clrFace = ::GetSysColor(COLOR_3DFACE);
    const COLORREF kColours[] = {clrFace, RGB(200, 0, 0), clrFace, RGB(0, 0, 100)};
    CPixels screen(1, 1);
    for (int nKind = 0; nKind < 2; nKind++) {
        HDC hdcScreen = ::GetDC(nullptr);
        HBITMAP hBitmap = ::CreateCompatibleBitmap(hdcScreen, 4, 1);
        ::ReleaseDC(nullptr, hdcScreen);
        HDC hdc = ::CreateCompatibleDC(nullptr);
        HGDIOBJ hOld = ::SelectObject(hdc, hBitmap);
        for (int x = 0; x < 4; x++)
            ::SetPixel(hdc, x, 0, kColours[x]);
        ::SelectObject(hdc, hOld);
        // The bitmap was just taken out of the device context: it can be selected into only one at
        // a time, so it must be free for a function that is given nothing but its handle.
        if (nKind == 0)
            FadeBitmap(hBitmap);
        else
            ShadowBitmap(hBitmap);
        hOld = ::SelectObject(hdc, hBitmap);
        COLORREF clrShadow = CMenuLook::Lighten(::GetSysColor(COLOR_3DSHADOW), 0.5);
        for (int x = 0; x < 4; x++) {
            // Fading keeps a trace of each colour; shadowing paints the pixels that are not face
            // colour in one flat colour.
            COLORREF clrExpected = kColours[x] == clrFace ? clrFace
                                   : nKind == 0        ? CMenuLook::Lighten(kColours[x], 0.3)
                                                       : clrShadow;
            EXPECT_EQ(::GetPixel(hdc, x, 0), clrExpected) << nKind << " " << x;
        }
        ::SelectObject(hdc, hOld);
        ::DeleteDC(hdc);
        ::DeleteObject(hBitmap);
    }
    // At 0.5 each channel goes halfway to 255 with the fraction dropped: 100 gives 177.5 and so
    // 177, 0 gives 127, and 255 stays. At 1.0 the colour does not change.
    EXPECT_EQ(CMenuLook::Lighten(RGB(100, 0, 255), 0.5), RGB(177, 127, 255));
    EXPECT_EQ(CMenuLook::Lighten(RGB(100, 0, 255), 1.0), RGB(100, 0, 255));
}

TEST_F(MenuTest, TheFadedAndShadowImagesOfAnItemKeepItsFaceClear)
{
    // Set before the images are added, since a classic record would hold neither a faded nor a
    // shadow image.
    ScopedLook xp(TRUE);
    ASSERT_TRUE(m_menu.AddToolbarImages(IDR_TESTMENU));
    const CMenuItemRecord* pOpen = Popup(m_menu, 0)->GetRecord(FILEMENU_OPEN);
    // Fatal, because the indices 1 and 2 read below need all three images.
    ASSERT_EQ(ImageCount(pOpen), 3);
    // The image's light grey surround became the face colour: clear in all three.
    for (int nImage = 0; nImage < 3; nImage++)
        EXPECT_EQ(ImagePixel(pOpen->m_hImages, nImage, 0, 0), kMagenta) << nImage;
    // Index 1 is the faded image and index 2 the shadow, whose two sampled points share one
    // colour.
    EXPECT_EQ(ImagePixel(pOpen->m_hImages, 1, 7, 7), CMenuLook::Lighten(kOpenRed, 0.3));
    EXPECT_EQ(ImagePixel(pOpen->m_hImages, 2, 7, 7), CMenuLook::Lighten(::GetSysColor(COLOR_3DSHADOW), 0.5));
    EXPECT_EQ(ImagePixel(pOpen->m_hImages, 2, 2, 8), CMenuLook::Lighten(::GetSysColor(COLOR_3DSHADOW), 0.5));
}

TEST_F(MenuTest, MeasureAndDrawAnswerOnlyForItemsOfTheirTree)
{
    // A menu from the same template: its records look alike, so only the tree they belong to can
    // tell them apart.
    TQMenu other;
    ASSERT_TRUE(other.LoadMenu(IDR_TESTMENU));
    int nNotARecord = 0;
    // A record of another tree, the address of something that is no record, and null. The menu
    // must therefore look the value up among its own records before reading through it.
    for (ULONG_PTR data : {(ULONG_PTR)Popup(other, 0)->GetRecord(FILEMENU_OPEN), (ULONG_PTR)&nNotARecord, (ULONG_PTR)0}) {
        MEASUREITEMSTRUCT measure = {};
        measure.CtlType = ODT_MENU;
        // Unlikely values put in beforehand, so that a write by MeasureItem shows.
        measure.itemWidth = 12345;
        measure.itemHeight = 678;
        measure.itemData = data;
        m_menu.MeasureItem(&measure);
        EXPECT_EQ(measure.itemWidth, 12345u);
        EXPECT_EQ(measure.itemHeight, 678u);

        CPixels pixels(100, 20);
        pixels.Fill(kMagenta);
        DRAWITEMSTRUCT draw = {};
        draw.CtlType = ODT_MENU;
        draw.hDC = pixels.GetDC()->m_hDC;
        draw.rcItem = {0, 0, 100, 20};
        // A selected item would paint a highlight, so even a partial drawing would change the
        // count; 100 x 20 pixels make 2000.
        draw.itemState = ODS_SELECTED;
        draw.itemData = data;
        m_menu.DrawItem(&draw);
        EXPECT_EQ(pixels.Count(kMagenta, CRect(0, 0, 100, 20)), 2000);
    }
    // Its own items, in pop-ups too, are answered.
    MEASUREITEMSTRUCT own = Measure(*Popup(m_menu, 1), VIEWMENU_LARGE);
    EXPECT_GT(own.itemWidth, 20u);
}

TEST_F(MenuTest, FindCommandSearchesOnlyPopupsOfTheTree)
{
    int nPos = -1;
    EXPECT_EQ(m_menu.FindCommand(ID_TEST_REFRESH, nPos), Popup(m_menu, 1));
    EXPECT_EQ(nPos, VIEWMENU_REFRESH);
    // Pairs already handled are skipped. Open stands at File 0 and View 5: with the first listed
    // the search gives View, with both it gives null and sets the position to -1.
    TQMenu::Handled handled = {{Popup(m_menu, 0), FILEMENU_OPEN}};
    EXPECT_EQ(m_menu.FindNextCommand(ID_TEST_OPEN, handled, nPos), Popup(m_menu, 1));
    EXPECT_EQ(nPos, VIEWMENU_OPEN);
    handled.emplace_back(Popup(m_menu, 1), VIEWMENU_OPEN);
    EXPECT_EQ(m_menu.FindNextCommand(ID_TEST_OPEN, handled, nPos), nullptr);
    EXPECT_EQ(nPos, -1);

    // Pop-ups of plain menus, owned by an object or by nobody, are not entered.
    CMenu plain;
    ASSERT_TRUE(plain.CreatePopupMenu());
    plain.AppendMenu(MF_STRING, 4242, "Plain");
    HMENU hLoose = ::CreatePopupMenu();
    ::AppendMenuA(hLoose, MF_STRING, 4343, "Loose");
    TQMenu* pView = Popup(m_menu, 1);
    // The View pop-up has six items, so these two land at positions 6 and 7.
    ASSERT_TRUE(pView->AppendMenu(MF_POPUP, (UINT_PTR)plain.m_hMenu, "Plain"));
    ASSERT_TRUE(pView->AppendMenu(MF_POPUP, (UINT_PTR)hLoose, "Loose"));
    EXPECT_EQ(m_menu.FindCommand(4242, nPos), nullptr);
    EXPECT_EQ(m_menu.FindCommand(4343, nPos), nullptr);
    // Setting an image is bound by the same limits as the search.
    EXPECT_FALSE(m_menu.SetItemImage((LPCSTR) nullptr, 4242, nullptr, 0));
    // The higher position goes first, so the other keeps its number. RemoveMenu detaches the
    // pop-ups without destroying them; left attached, they would be destroyed with the View menu
    // as well as by their owners.
    pView->RemoveMenu(7, MF_BYPOSITION);
    pView->RemoveMenu(6, MF_BYPOSITION);
    ::DestroyMenu(hLoose);
}

TEST_F(MenuTest, ItemsAreMeasuredForTheirLook)
{
    // Brings the icon size to 20 x 20, which is the 20 in the sums below.
    ASSERT_TRUE(m_menu.AddToolbarImages(IDR_TESTBAR20));
    TQMenu* pFile = Popup(m_menu, 0);
    int cxText = MenuTextWidth(Wide(pFile->GetItemText(FILEMENU_SAVEAS)));
    int cyMenu = ::GetSystemMetrics(SM_CYMENU);
    {
        ScopedLook classic(FALSE);
        MEASUREITEMSTRUCT item = Measure(*pFile, FILEMENU_SAVEAS);
        // The classic width is the text plus two icon widths and 1, here text + 41; the height is
        // 24, or the system's menu height if that is larger.
        EXPECT_EQ((int)item.itemWidth, cxText + 2 * 20 + 1);
        EXPECT_EQ((int)item.itemHeight, std::max(cyMenu, 4 + 20));
        MEASUREITEMSTRUCT separator = Measure(*pFile, FILEMENU_SEPARATOR);
        // A separator asks for no width, so it cannot widen the pop-up. With a system menu height
        // of 20 its height is the larger of 10 and 12.
        EXPECT_EQ(separator.itemWidth, 0u);
        EXPECT_EQ((int)separator.itemHeight, std::max(cyMenu / 2, (20 + 4) / 2));
    }
    // The same menu is measured again without a reload, so the look counts at the time of the
    // call. The width is now text + 35 and the height at least 27.
    ScopedLook xp(TRUE);
    MEASUREITEMSTRUCT item = Measure(*pFile, FILEMENU_SAVEAS);
    EXPECT_EQ((int)item.itemWidth, 20 + cxText + 7 + 8);
    EXPECT_EQ((int)item.itemHeight, std::max(cyMenu, 7 + 20));
}

TEST_F(MenuTest, TheXPLookFramesTheSelectionAndEmbossesDisabledImages)
{
    ScopedLook xp(TRUE);
    ASSERT_TRUE(m_menu.AddToolbarImages(IDR_TESTMENU));
    TQMenu* pView = Popup(m_menu, 1);
    const COLORREF clrColumn = CMenuLook::Lighten(::GetSysColor(COLOR_MENU), 0.25);
    const COLORREF clrFill = CMenuLook::Lighten(kSelectionFrame, 0.85);
    // The icon column is the image width of 16 plus 7, so 23 pixels.
    const int kColumn = 16 + 7;

    CPixels selected(160, 22);
    DrawRecordInto(selected, *pView, VIEWMENU_SMALL, ODS_SELECTED);
    EXPECT_EQ(selected.Pixel(0, 0), kSelectionFrame);
    EXPECT_EQ(selected.Pixel(159, 21), kSelectionFrame);
    // Near the right end and inside the frame, where only the fill should show.
    EXPECT_EQ(selected.Pixel(150, 10), clrFill);

    CPixels plain(160, 22);
    DrawRecordInto(plain, *pView, VIEWMENU_SMALL, 0);
    EXPECT_EQ(plain.Pixel(2, 10), clrColumn);
    // Right of the column an unselected item has the window colour, not the menu colour.
    EXPECT_EQ(plain.Pixel(150, 10), ::GetSysColor(COLOR_WINDOW));

    // Checked without an image: a box of the selection colours with the check mark.
    CPixels checked(160, 22);
    DrawRecordInto(checked, *pView, VIEWMENU_TOOLBAR, ODS_CHECKED);
    // Centres a 16-pixel box: (23 - 16 + 1) / 2 is 4 across, and (22 - 16 + 1) / 2 is 3 down after
    // the division drops the half.
    int xBox = (kColumn - 16 + 1) / 2;
    int yBox = (22 - 16 + 1) / 2;
    EXPECT_EQ(checked.Pixel(xBox, yBox), kSelectionFrame);
    EXPECT_EQ(checked.Pixel(xBox + 2, yBox + 2), clrFill);
    // This is point (9, 9), in the first column of the check mark.
    EXPECT_EQ(checked.Pixel(xBox + 5, yBox + 4 + 2), ::GetSysColor(COLOR_MENUTEXT));

    // Disabled, even when the system says selected: unselected, its image embossed in shadow.
    CPixels disabled(160, 22);
    DrawRecordInto(disabled, *pView, VIEWMENU_REFRESH, ODS_DISABLED | ODS_GRAYED | ODS_SELECTED);
    EXPECT_EQ(disabled.Pixel(150, 10), ::GetSysColor(COLOR_WINDOW));
    CRect rcIcon(0, 0, kColumn, 22);
    EXPECT_EQ(disabled.Count(kRefreshBlue, rcIcon), 0);
    // Embossing shows the shape in both the shadow and the highlight colour, so both must appear
    // in quantity while the image's own blue is gone.
    EXPECT_GT(disabled.Count(::GetSysColor(COLOR_3DSHADOW), rcIcon), 20);
    EXPECT_GT(disabled.Count(::GetSysColor(COLOR_3DHILIGHT), rcIcon), 20);

    // Enabled and unselected: the faded image; selected: the raised image over its shadow.
    CPixels open(160, 22);
    DrawRecordInto(open, *pView, VIEWMENU_OPEN, 0);
    EXPECT_GT(open.Count(CMenuLook::Lighten(kOpenRed, 0.3), rcIcon), 20);
    EXPECT_EQ(open.Count(kOpenRed, rcIcon), 0);
    CPixels raised(160, 22);
    DrawRecordInto(raised, *pView, VIEWMENU_OPEN, ODS_SELECTED);
    EXPECT_GT(raised.Count(kOpenRed, rcIcon), 20);
    // More than zero is enough, because the raised image covers part of its shadow.
    EXPECT_GT(raised.Count(CMenuLook::Lighten(::GetSysColor(COLOR_3DSHADOW), 0.5), rcIcon), 0);
}

TEST_F(MenuTest, TheClassicLookHighlightsPastTheIconAndKeepsDisabledSelections)
{
    ScopedLook classic(FALSE);
    ASSERT_TRUE(m_menu.AddToolbarImages(IDR_TESTMENU));
    TQMenu* pView = Popup(m_menu, 1);
    const COLORREF clrHighlight = ::GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF clrMenu = ::GetSysColor(COLOR_MENU);

    CPixels withImage(160, 22);
    DrawRecordInto(withImage, *pView, VIEWMENU_OPEN, ODS_SELECTED);
    // The highlight starts 5 pixels after the 16-pixel icon: x = 20 still has the menu colour, x =
    // 21 has the highlight.
    EXPECT_EQ(withImage.Pixel(16 + 4, 10), clrMenu);
    EXPECT_EQ(withImage.Pixel(16 + 5, 1), clrHighlight);
    EXPECT_GT(withImage.Count(kOpenRed, CRect(0, 0, 20, 22)), 20);

    CPixels plain(160, 22);
    DrawRecordInto(plain, *pView, VIEWMENU_SMALL, ODS_SELECTED);
    // Without an image there is no icon to spare, so the highlight starts at the left edge.
    EXPECT_EQ(plain.Pixel(0, 1), clrHighlight);

    CPixels disabled(160, 22);
    DrawRecordInto(disabled, *pView, VIEWMENU_REFRESH, ODS_DISABLED | ODS_GRAYED | ODS_SELECTED);
    // Unlike in the XP look, a disabled item stays highlighted here; its image is still embossed.
    EXPECT_EQ(disabled.Pixel(150, 1), clrHighlight);
    EXPECT_EQ(disabled.Count(kRefreshBlue, CRect(0, 0, 20, 22)), 0);
    EXPECT_GT(disabled.Count(::GetSysColor(COLOR_3DSHADOW), CRect(0, 0, 20, 22)), 20);
}

TEST_F(MenuTest, ACheckedItemShowsARadioDotOnlyWithACheckedBitmapOrRadioType)
{
    ScopedLook xp(TRUE);
    TQMenu* pView = Popup(m_menu, 1);
    const int kColumn = 16 + 7;
    int x = (kColumn - 16 + 1) / 2;
    int y = (22 - 16 + 1) / 2;
    const COLORREF clrText = ::GetSysColor(COLOR_MENUTEXT);
    // A pixel inside the dot (at x0 + 5, y0 + 4), and one only the check mark's last stroke covers.
    auto DotAndTick = [&](UINT nID) {
        CPixels pixels(160, 22);
        int nPos = -1;
        TQMenu* pMenu = m_menu.FindCommand(nID, nPos);
        DrawRecordInto(pixels, *pMenu, nPos, ODS_CHECKED);
        return std::make_pair(pixels.Pixel(x + 5 + 1, y + 4 + 1), pixels.Pixel(x + 5 + 6, y + 4 + 1));
    };
    EXPECT_EQ(DotAndTick(ID_TEST_TOOLBAR).second, clrText);
    EXPECT_NE(DotAndTick(ID_TEST_TOOLBAR).first, clrText);

    // The bits are left undefined, as the bitmap's presence alone must bring the dot. The menu
    // does not own it, so it is detached before it is deleted.
    HBITMAP hChecked = ::CreateBitmap(8, 8, 1, 1, nullptr);
    ASSERT_TRUE(::SetMenuItemBitmaps(*pView, ID_TEST_SMALL, MF_BYCOMMAND, nullptr, hChecked));
    EXPECT_EQ(DotAndTick(ID_TEST_SMALL).first, clrText);
    EXPECT_NE(DotAndTick(ID_TEST_SMALL).second, clrText);
    // First, last and checked item are the same, so just one item gets the radio type.
    ASSERT_TRUE(::CheckMenuRadioItem(*pView, ID_TEST_LARGE, ID_TEST_LARGE, ID_TEST_LARGE, MF_BYCOMMAND));
    EXPECT_EQ(DotAndTick(ID_TEST_LARGE).first, clrText);
    ::SetMenuItemBitmaps(*pView, ID_TEST_SMALL, MF_BYCOMMAND, nullptr, nullptr);
    ::DeleteObject(hChecked);
}

TEST(MenuDrawingTest, CheckMarkRadioDotAndEmbossedImage)
{
    const COLORREF kInk = RGB(10, 20, 30);
    CPixels pixels(40, 20);
    DrawCheckMark(pixels.GetDC(), 2, 2, kInk);
    // The top row of the ink in each column: down two, then up four, three pixels thick. Rows -1
    // and 3 are tested too, to show where the ink ends.
    const int kTops[7] = {2, 3, 4, 3, 2, 1, 0};
    for (int i = 0; i < 7; i++) {
        for (int dy = -1; dy <= 3; dy++) {
            BOOL bInk = dy >= 0 && dy < 3;
            EXPECT_EQ(pixels.Pixel(2 + i, 2 + kTops[i] + dy) == kInk, bInk) << i << "," << dy;
        }
    }
    // Seven columns of three pixels make 21, so no ink lies outside the shape.
    EXPECT_EQ(pixels.Count(kInk, CRect(0, 0, 20, 20)), 21);
    DrawRadioDot(pixels.GetDC(), 20, 2, kInk);
    // Offset (3, 3) is inside the dot and (6, 6) is beyond it.
    EXPECT_EQ(pixels.Pixel(23, 5), kInk);
    EXPECT_NE(pixels.Pixel(26, 8), kInk);

    // An image: face colour around a black square; embossed on white.
    const COLORREF clrFace = ::GetSysColor(COLOR_3DFACE);
    HDC hdcScreen = ::GetDC(nullptr);
    HBITMAP hImage = ::CreateCompatibleBitmap(hdcScreen, 8, 8);
    ::ReleaseDC(nullptr, hdcScreen);
    {
        // Serves only for its device context, into which hImage is selected to be painted.
        CPixels image(1, 1);
        HGDIOBJ hOld = ::SelectObject(image.GetDC()->m_hDC, hImage);
        image.GetDC()->FillSolidRect(CRect(0, 0, 8, 8), clrFace);
        // The right and bottom edges are excluded, so the square covers 2 to 4 both ways.
        image.GetDC()->FillSolidRect(CRect(2, 2, 5, 5), RGB(0, 0, 0));
        ::SelectObject(image.GetDC()->m_hDC, hOld);
    }
    CPixels target(12, 12);
    DrawEmbossedImage(target.GetDC(), 1, 1, 8, 8, hImage, 0, 0, RGB(255, 255, 255));
    ::DeleteObject(hImage);
    EXPECT_EQ(target.Pixel(1 + 2, 1 + 2), ::GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(target.Pixel(1 + 4, 1 + 4), ::GetSysColor(COLOR_3DSHADOW));
    // The highlight copy lies one pixel right and down, so it shows at image point (5, 5), just
    // past the shadow copy that ends at (4, 4). The face surround draws nothing and leaves the
    // white.
    EXPECT_EQ(target.Pixel(1 + 5, 1 + 5), ::GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(target.Pixel(1 + 1, 1 + 1), RGB(255, 255, 255));
    EXPECT_EQ(target.Pixel(1 + 7, 1 + 2), RGB(255, 255, 255));
}

TEST(MenuLookTest, TheThemeIsReadFromTheUsersKeyAndChoosesTheXPSwitch)
{
    const char kKey[] = "Software\\Microsoft\\Plus!\\Themes\\Current";
    // Starts on XP with the elsewhere switch off, so UseXPLook can be true only through the on-XP
    // switch.
    ScopedLook look(FALSE, CMenuLook::OS_XP);
    HKEY hKey = nullptr;
    ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr),
              ERROR_SUCCESS);
    struct Case
    {
        const char* pszTheme;
        BOOL bClassic;
    };
    // The classic theme's path is written in mixed case and must be recognised all the same.
    for (const Case& c : {Case{"C:\\WINDOWS\\Resources\\Themes\\windows classic.THEME", TRUE},
                          Case{"C:\\WINDOWS\\Resources\\Themes\\Luna.theme", FALSE}}) {
        ::RegSetValueExA(hKey, nullptr, 0, REG_SZ, (const BYTE*)c.pszTheme, (DWORD)strlen(c.pszTheme) + 1);
        // The value has just been replaced, so the theme is read again before the questions are
        // asked.
        CMenuLook::RecheckTheme();
        EXPECT_EQ(CMenuLook::IsClassicTheme(), c.bClassic) << c.pszTheme;
        EXPECT_EQ(CMenuLook::IsThemedXP(), !c.bClassic);
        // Themed XP takes the on-XP switch (on); anything else the elsewhere switch (off here).
        EXPECT_EQ(CMenuLook::UseXPLook(), !c.bClassic);
    }
    ::RegCloseKey(hKey);
    ::RegDeleteKeyA(HKEY_CURRENT_USER, kKey);
    // With the key gone the theme does not count as classic; the recheck also keeps the last case
    // from lasting into later tests.
    CMenuLook::RecheckTheme();
    EXPECT_FALSE(CMenuLook::IsClassicTheme());
    // Off XP the result follows the elsewhere switch, off first and then on. The destructor of
    // look resets both settings.
    CMenuLook::SetOSClass(CMenuLook::OS_NT_OTHER);
    EXPECT_FALSE(CMenuLook::UseXPLook());
    CMenuLook::SetXPLookElsewhere(TRUE);
    EXPECT_TRUE(CMenuLook::UseXPLook());
}

}  // namespace
