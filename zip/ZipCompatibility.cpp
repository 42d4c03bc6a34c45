/*
 * Translates file attributes between host systems by way of the DOS form. ConvertToSystem picks
 * two functions from a table indexed by system number, runs the first towards the DOS form and the
 * second away from it. A null slot in the table means the system cannot be converted and ends in
 * an exception.
 */
#include "zip/ZipCompatibility.h"

#include "zip/ZipException.h"

namespace {

typedef DWORD (*Converter)(DWORD uAttr, bool bToCommon);

const DWORD s_dirAttr = 0x10;
const DWORD s_readOnly = 0x01;
const DWORD s_hidden = 0x02;
const DWORD s_archive = 0x20;

DWORD Unchanged(DWORD uAttr, bool)
{
    return uAttr;
}

// The Unix mode sits in the high word.
DWORD Unix(DWORD uAttr, bool bToCommon)
{
    // Only the owner's permission bits count: a high word of 0x81A4 (mode 0644) has no execute bit
    // and gives 0x20, archive.
    if (bToCommon) {
        DWORD uMode = uAttr >> 16;
        DWORD uCommon = 0;
        if (uMode & 0x4000)
            uCommon |= s_dirAttr;
        if (!(uMode & 0100))
            uCommon |= s_archive;
        if (!(uMode & 0200))
            uCommon |= s_readOnly;
        if (!(uMode & 0400))
            uCommon |= s_hidden;
        return uCommon;
    }
    // 0x20 becomes 0x81B40000, a regular file with mode 0664; the archive flag is not consulted.
    DWORD uPermissions = (uAttr & s_hidden) ? 0 : 0444;
    if (!(uAttr & s_readOnly))
        uPermissions |= (uAttr & s_hidden) ? 0220 : 0664;
    if (uAttr & s_dirAttr)
        return ((uPermissions | 0x4000) << 16) | s_dirAttr;
    return (uPermissions | 0x8000) << 16;
}

DWORD Macintosh(DWORD uAttr, bool)
{
    return uAttr & (s_dirAttr | s_readOnly);
}

const Converter s_converters[11] = {
    Unchanged, nullptr, nullptr, Unix, nullptr, nullptr, Unchanged, Macintosh, nullptr, nullptr, Unchanged,
};

}  // namespace

namespace ZipCompatibility
{

bool IsPlatformSupported(int iSystem)
{
    return iSystem == zcDosFat || iSystem == zcUnix || iSystem == zcOs2Hpfs || iSystem == zcMacintosh ||
           iSystem == zcNtfs;
}

DWORD ConvertToSystem(DWORD uAttr, int iFromSystem, int iToSystem)
{
    if (iFromSystem == iToSystem || iFromSystem < 0 || iToSystem < 0 || iFromSystem >= 11 || iToSystem >= 11)
        return uAttr;
    Converter from = s_converters[iFromSystem];
    Converter to = s_converters[iToSystem];
    if (from == nullptr || to == nullptr)
        CZipException::ThrowError(CZipException::platfNotSupp);
    return to(from(uAttr, true), false);
}

}  // namespace ZipCompatibility
