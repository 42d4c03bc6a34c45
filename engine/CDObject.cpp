/*
 * Copies and streams one catalog entry. The copy constructor goes through the assignment operator,
 * so one list of members decides what a copy carries.
 */
#include "engine/CDObject.h"

#include "mfc/Archive.h"

IMPLEMENT_SERIAL(CCDObject, CObject, 0)

CCDObject::CCDObject(const CCDObject& other) : CObject()
{
    *this = other;
}

CCDObject& CCDObject::operator=(const CCDObject& other)
{
    m_strSourcePath = other.m_strSourcePath;
    m_strStoredName = other.m_strStoredName;
    m_strDiscPath = other.m_strDiscPath;
    m_strDiscPath2 = other.m_strDiscPath2;
    m_nSize = other.m_nSize;
    m_nTime = other.m_nTime;
    m_nVolume = other.m_nVolume;
    return *this;
}

void CCDObject::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (DWORD)0 << m_strSourcePath << m_strStoredName << m_strDiscPath << m_strDiscPath2 << m_nSize << m_nTime
           << m_nVolume;
    } else {
        // The schema word is read to keep the stream in step and is not examined.
        DWORD nSchema = 0;
        ar >> nSchema >> m_strSourcePath >> m_strStoredName >> m_strDiscPath >> m_strDiscPath2 >> m_nSize >> m_nTime >>
            m_nVolume;
    }
}
