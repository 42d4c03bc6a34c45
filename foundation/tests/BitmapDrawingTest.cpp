/*
 * Draws a tiny bitmap onto an off-screen canvas and reads the pixels back as text. The fixture
 * loads the bitmap from the resource library and gives each test a freshly blackened canvas, and
 * the tests compare the top left corner with a picture written in letters. A black dot in such a
 * picture therefore means that nothing was drawn there.
 */
#include "foundation/BitmapDrawing.h"

#include "foundation/tests/FixtureLibrary.h"

#include <string>

#include <gtest/gtest.h>

namespace {

const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kGreen = RGB(0, 255, 0);
const COLORREF kBlack = RGB(0, 0, 0);
const UINT kSquareId = 160;

// A black 10 x 10 canvas in memory, and the 2 x 2 bitmap of the fixture library (red, white over
// blue, green).
class BitmapDrawingTest : public ::testing::Test
{
protected:
    BitmapDrawingTest()
    {
        m_library = ::LoadLibraryA(FixtureLibraryPath());
        m_square = ::LoadBitmapA(m_library, MAKEINTRESOURCEA(kSquareId));
        m_dc = ::CreateCompatibleDC(nullptr);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = 10;
        info.bmiHeader.biHeight = -10;
        info.bmiHeader.biPlanes = 1;
        // With eight bits for each of the three channels the colours come back exactly, which the
        // equality tests in Rows depend on.
        info.bmiHeader.biBitCount = 24;
        void* bits = nullptr;
        m_canvas = ::CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_old = ::SelectObject(m_dc, m_canvas);
        RECT all = {0, 0, 10, 10};
        ::FillRect(m_dc, &all, (HBRUSH)::GetStockObject(BLACK_BRUSH));
    }
    // The canvas has to leave the device context before it is deleted, because GDI does not delete
    // a bitmap that is still selected.
    ~BitmapDrawingTest() override
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_canvas);
        ::DeleteDC(m_dc);
        ::DeleteObject(m_square);
        ::FreeLibrary(m_library);
    }

    // The canvas's rows from the top, a letter a pixel: R, W, B, G, . for black, ? otherwise.
    std::string Rows(int width, int height) const
    {
        std::string text;
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                COLORREF pixel = ::GetPixel(m_dc, x, y);
                text += pixel == kRed ? 'R' : pixel == kWhite ? 'W' : pixel == kBlue ? 'B' : pixel == kGreen ? 'G'
                                                                                       : pixel == kBlack ? '.' : '?';
            }
            text += '|';
        }
        return text;
    }

    HMODULE m_library;
    HBITMAP m_square;
    HDC m_dc;
    HBITMAP m_canvas;
    HGDIOBJ m_old;
};

TEST_F(BitmapDrawingTest, WholeBitmapFromTheResourceModule)
{
    ASSERT_NE(nullptr, m_square);
    // The resource handle is shared state. The checks before the restore are EXPECTs, so a failure
    // does not leave the fixture library in place.
    HINSTANCE saved = AfxGetResourceHandle();
    AfxSetResourceHandle(m_library);
    EXPECT_TRUE(DrawBitmapResource(kSquareId, m_dc, 1, 1));
    EXPECT_FALSE(DrawBitmapResource(kSquareId + 1, m_dc, 1, 1));
    AfxSetResourceHandle(saved);
    EXPECT_EQ("....|.RW.|.BG.|....|", Rows(4, 4));
}

TEST_F(BitmapDrawingTest, WholeAndPart)
{
    EXPECT_TRUE(DrawBitmap(m_square, m_dc, 0, 0));
    // Destination, source offset, then size: the right column (white over green) lands at x = 3, y
    // = 1.
    EXPECT_TRUE(DrawBitmapPart(m_square, m_dc, 3, 1, 1, 0, 1, 2));
    EXPECT_FALSE(DrawBitmap(nullptr, m_dc, 0, 0));
    EXPECT_EQ("RW..|BG.W|...G|", Rows(4, 3));
}

TEST_F(BitmapDrawingTest, TilesAcross)
{
    RECT area = {0, 1, 5, 3};
    // Tiles start at x = 0, 2 and 4. The last is drawn whole and so reaches one column past the
    // area's right edge at 5.
    TileBitmapX(m_square, m_dc, area, 2);
    // A step of zero would never advance, so the call has to return without drawing.
    TileBitmapX(m_square, m_dc, area, 0);
    EXPECT_EQ(".......|RWRWRW.|BGBGBG.|.......|", Rows(7, 4));
}

TEST_F(BitmapDrawingTest, TilesDownCutAtTheBottom)
{
    // The area is three rows high: the second tile starts at y = 2 and only its upper row fits.
    RECT area = {1, 0, 3, 3};
    TileBitmapY(m_square, m_dc, area, 2);
    EXPECT_EQ(".RW.|.BG.|.RW.|....|", Rows(4, 4));
}

}
