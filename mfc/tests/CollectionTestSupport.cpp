/*
 * Implements the helpers that turn an object into archive bytes and back through a temporary file,
 * along with the serializable item whose live count the tests watch.
 */
#include "CollectionTestSupport.h"

#include "TempFile.h"

#include "mfc/File.h"

namespace collection_test {

IMPLEMENT_SERIAL(CCollectionItem, CObject, 1)

int CCollectionItem::s_nLive = 0;

void CCollectionItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_nValue;
    else
        ar >> m_nValue;
}

Bytes FirstItemTag()
{
    // The tag FFFF announces a new class; schema 1 follows, then the name's length, 0x000F for its
    // 15 characters, and the name without a terminator.
    return Concat({{0xFF, 0xFF, 0x01, 0x00, 0x0F, 0x00}, TextBytes("CCollectionItem")});
}

Bytes StoreBytes(CObject& ob)
{
    TempFile temp;
    CFile file(temp.Path(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    ob.Serialize(ar);
    // Closing the archive writes out its buffer, so it must come before the file is closed and
    // read back.
    ar.Close();
    file.Close();
    return temp.ReadAll();
}

void LoadBytes(const Bytes& bytes, CObject& ob)
{
    TempFile temp;
    temp.WriteAll(bytes);
    CFile file(temp.Path(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    ob.Serialize(ar);
}

int LoadCause(const Bytes& bytes, CObject& ob)
{
    try {
        LoadBytes(bytes, ob);
    } catch (CArchiveException* e) {
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes TextBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

}  // namespace collection_test
