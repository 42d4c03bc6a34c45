// ListedPrograms: the Programs item as it stands once a backup is open, its programs read from a
// file of the test (the object array of definitions a backup stores) instead of from the backup.
#pragma once

#include "items/ProgramsItem.h"
#include "mfc/Archive.h"
#include "mfc/File.h"

#include <string>

class ListedPrograms : public CProgramsItem
{
public:
    ListedPrograms() { SetMode(1); }

    int LoadPrograms() override
    {
        ClearData();
        return LoadList(m_strFile.c_str()) ? 1 : 20;
    }

    // The definitions (the caller's) stored where the item reads them.
    bool Store(const std::string& path, CObArray& programs)
    {
        m_strFile = path;
        CFile file;
        if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite))
            return false;
        CArchive ar(&file, CArchive::store);
        programs.Serialize(ar);
        ar.Close();
        return true;
    }

    std::string m_strFile;
};
