/*
 * Derives a file's name and size from its path once, at construction.
 */
#include "items/EudoraFileRecord.h"

#include "engine/PathChecks.h"
#include "foundation/FileUtils.h"

CEudoraFileRecord::CEudoraFileRecord(LPCSTR pszPath)
    : m_strFileName(GetFileNamePart(pszPath)), m_strPath(pszPath), m_nSize(GetFileSize64(pszPath))
{
}
