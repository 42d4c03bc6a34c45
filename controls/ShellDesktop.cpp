/*
 * Keeps the desktop folder in a function-local static, so it is requested once and released at
 * exit, and reduces CompareIDs results to -1, 0 or 1. A null argument or a failed comparison
 * counts as equal.
 */
#include "controls/ShellDesktop.h"

namespace {

class CDesktopFolderHolder
{
public:
    CDesktopFolderHolder()
    {
        if (FAILED(::SHGetDesktopFolder(&m_pFolder)))
            m_pFolder = nullptr;
    }
    ~CDesktopFolderHolder()
    {
        if (m_pFolder != nullptr)
            m_pFolder->Release();
    }
    CDesktopFolderHolder(const CDesktopFolderHolder&) = delete;
    CDesktopFolderHolder& operator=(const CDesktopFolderHolder&) = delete;

    IShellFolder* m_pFolder = nullptr;
};

}  // namespace

IShellFolder* GetDesktopShellFolder()
{
    static CDesktopFolderHolder s_holder;
    return s_holder.m_pFolder;
}

int CompareShellIds(IShellFolder* pFolder, LPARAM lParam, LPCITEMIDLIST pidlFirst, LPCITEMIDLIST pidlSecond)
{
    if (pFolder == nullptr || pidlFirst == nullptr || pidlSecond == nullptr)
        return 0;
    HRESULT hr = pFolder->CompareIDs(lParam, pidlFirst, pidlSecond);
    if (FAILED(hr))
        return 0;
    // The cast to short restores the sign: a code of 0xFFFF becomes -1, not 65535.
    short nCode = (short)HRESULT_CODE(hr);
    return nCode < 0 ? -1 : nCode > 0 ? 1 : 0;
}
