/*
 * Shows 64-bit ranges and positions on the base bar, whose numbers are ints. SetRange chooses
 * between passing values on unchanged and scaling them to 0 to INT_MAX, and SetPos follows that
 * choice, so the range must be set first.
 */
#include "classlib/ProgressCtrlXEX.h"

#include <limits.h>

IMPLEMENT_DYNAMIC(CProgressCtrlXEX, CProgressCtrlX)

namespace {

const unsigned __int64 kLargestUnscaled = 0x7FFFFFFE;

// The control's positions are ints: anything larger is its largest, which it would clamp to anyway.
int ToControl(unsigned __int64 n)
{
    return n > (unsigned __int64)INT_MAX ? INT_MAX : (int)n;
}

}  // namespace

CProgressCtrlXEX::CProgressCtrlXEX()
    : m_nLower(0), m_nUpper(0), m_nTotal(0), m_nSectionOffset(0), m_bScaled(false)
{
}

void CProgressCtrlXEX::SetRange(unsigned __int64 nLower, unsigned __int64 nUpper)
{
    m_nLower = nLower;
    m_nUpper = nUpper;
    m_bScaled = nUpper > kLargestUnscaled;
    if (m_bScaled)
        CProgressCtrlX::SetRange(0, INT_MAX, 1);
    else
        CProgressCtrlX::SetRange(ToControl(nLower), ToControl(nUpper), 1);
}

void CProgressCtrlXEX::SetPos(unsigned __int64 nPos)
{
    m_nTotal = nPos + m_nSectionOffset;
    if (!m_bScaled) {
        CProgressCtrlX::SetPos(ToControl(m_nTotal));
        return;
    }
    // Dividing first keeps the intermediate value small. With an upper of 4294967296, a total of
    // 2147483648 becomes 1073741823, half of INT_MAX rounded down.
    long double scaled = (long double)m_nTotal / (long double)m_nUpper * (long double)INT_MAX;
    CProgressCtrlX::SetPos(scaled >= (long double)INT_MAX ? INT_MAX : (int)scaled);
}

void CProgressCtrlXEX::ClearLongProgress()
{
    m_nTotal = 0;
    m_nSectionOffset = 0;
    m_bScaled = false;
}
