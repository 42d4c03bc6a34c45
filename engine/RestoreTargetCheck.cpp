#include "engine/RestoreTargetCheck.h"

#include "zip/DeviceName.h"

#include <cctype>
#include <string>

namespace {

bool IsSeparator(char ch)
{
    return ch == '\\' || ch == '/';
}

// Length of the root of a full path: "X:\" or "\\server\share\"; 0 for anything else.
size_t FullRootLength(const std::string& path)
{
    if (path.size() >= 3 && std::isalpha((unsigned char)path[0]) && path[1] == ':' && IsSeparator(path[2]))
        return 3;
    if (path.size() < 2 || !IsSeparator(path[0]) || !IsSeparator(path[1]))
        return 0;
    size_t nServer = path.find_first_of("\\/", 2);
    if (nServer == std::string::npos || nServer == 2)
        return 0;
    size_t nShare = path.find_first_of("\\/", nServer + 1);
    if (nShare == std::string::npos || nShare == nServer + 1)
        return 0;
    return nShare + 1;
}

// Windows cuts trailing dots and spaces from a name: a part of dots and spaces only means the
// folder itself or its parent.
bool IsDotPart(const std::string& part)
{
    return !part.empty() && part.find_first_not_of(". ") == std::string::npos && part.find('.') != std::string::npos;
}

bool HasDotPart(const std::string& path, size_t nRoot)
{
    for (size_t nStart = nRoot; nStart <= path.size();) {
        size_t nEnd = path.find_first_of("\\/", nStart);
        if (nEnd == std::string::npos)
            nEnd = path.size();
        if (IsDotPart(path.substr(nStart, nEnd - nStart)))
            return true;
        nStart = nEnd + 1;
    }
    return false;
}

std::string Folded(std::string text)
{
    for (char& ch : text)
        ch = IsSeparator(ch) ? '\\' : (char)std::tolower((unsigned char)ch);
    while (text.size() > 3 && text.back() == '\\')
        text.pop_back();
    return text;
}

}  // namespace

RestoreTargetCheck CheckRestoreTarget(LPCSTR pszTarget, LPCSTR pszRoot)
{
    std::string target = pszTarget != nullptr ? pszTarget : "";
    size_t nRoot = FullRootLength(target);
    if (nRoot == 0 || nRoot >= target.size())
        return targetNotFull;
    if (HasDotPart(target, nRoot))
        return targetDotPart;
    if (HasDeviceName(pszTarget))
        return targetDevice;
    std::string root = pszRoot != nullptr ? pszRoot : "";
    if (root.empty())
        return targetOk;
    // A chosen folder that is no full path, or climbs itself, holds nothing safely.
    size_t nFolderRoot = FullRootLength(root);
    if (nFolderRoot == 0 || HasDotPart(root, nFolderRoot))
        return targetOutside;
    std::string folder = Folded(root);
    std::string file = Folded(target);
    if (folder.back() != '\\')
        folder += '\\';
    return file.size() > folder.size() && file.compare(0, folder.size(), folder) == 0 ? targetOk : targetOutside;
}
