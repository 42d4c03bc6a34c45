// CPoint: a POINT with arithmetic; usable wherever a POINT is expected.
#pragma once

#include "mfc/Afx.h"

// Adds no data and no virtual functions, so a CPoint is laid out exactly like the POINT it derives
// from; CRect depends on this when it hands out its corners as CPoint references.
class CPoint : public tagPOINT
{
public:
    // Starts at the origin, where a plain POINT declared locally would hold undefined values.
    CPoint() : tagPOINT{0, 0} {}
    CPoint(int initX, int initY) : tagPOINT{initX, initY} {}
    CPoint(POINT initPt) : tagPOINT(initPt) {}
    CPoint(SIZE initSize) : tagPOINT{initSize.cx, initSize.cy} {}
    // From the coordinates packed into a message's lParam (signed words).
    explicit CPoint(LPARAM dwPoint) : tagPOINT{(short)LOWORD(dwPoint), (short)HIWORD(dwPoint)} {}

    void Offset(int xOffset, int yOffset) { x += xOffset; y += yOffset; }
    void Offset(POINT point) { Offset(point.x, point.y); }
    void SetPoint(int X, int Y) { x = X; y = Y; }

    BOOL operator==(POINT point) const { return x == point.x && y == point.y; }
    BOOL operator!=(POINT point) const { return !(*this == point); }
    void operator+=(POINT point) { Offset(point); }
    void operator-=(POINT point) { Offset(-point.x, -point.y); }
    CPoint operator+(POINT point) const { return CPoint(x + point.x, y + point.y); }
    CPoint operator-(POINT point) const { return CPoint(x - point.x, y - point.y); }
    CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
    CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
    CPoint operator-() const { return CPoint(-x, -y); }

    // Points at this object's own coordinates, so a system call given the result changes the point
    // in place; a const CPoint does not convert.
    operator LPPOINT() { return this; }
};
