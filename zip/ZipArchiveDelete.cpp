// CZipArchive: deleting entries and closing the gaps, making room for a replacing entry, and
// copying a compressed entry from another archive. Single-file archives only.
#include "zip/ZipArchive.h"

#include "zip/ZipBytes.h"

#include "zip/ZipException.h"

#include <algorithm>
#include <vector>

// Deletes entries from a single-file archive, makes room for a replacing entry and copies an entry
// from another archive without unpacking it. FindIndexes turns names into the index list that
// DeleteFiles takes; a name without a match still adds a value, which DeleteFiles drops as
// invalid. Deleting closes gaps with MovePackedFiles, and MakeSpaceForReplace uses the same
// routine to shift what follows a replaced entry. These moves go straight to the file, so the
// write buffer is flushed first. Offsets in the central directory leave out the bytes before the
// archive, and GetBytesBefore is added to get file positions.
void CZipArchive::FindIndexes(const CStringArray& names, CWordArray& indexes)
{
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        indexes.Add((WORD)FindFile(names[i]));
}

// Settles where a new entry goes: -2 asks for a lookup by name, other negative values mean append.
// On true, iReplaceIndex is either -1 for an append or the index of an entry to overwrite in
// place. False means that replacing is not possible here, and nothing has been changed.
bool CZipArchive::UpdateReplaceIndex(int& iReplaceIndex, LPCSTR lpszNewFileName)
{
    if (iReplaceIndex == -2)
        iReplaceIndex = FindFile(lpszNewFileName);
    if (iReplaceIndex < 0) {
        iReplaceIndex = -1;
        return true;
    }
    if (!IsSingleFile() || !m_centralDir.IsValidIndex(iReplaceIndex))
        return false;
    // The last entry is simply cut off: the new one is appended in its place.
    if (iReplaceIndex == GetCount() - 1) {
        RemoveLast(true);
        iReplaceIndex = -1;
    }
    return true;
}

void CZipArchive::DeleteFiles(CWordArray& indexes)
{
    if (IsClosed() || !IsSingleFile() || m_iFileOpened != fileNothing || m_storage.IsReadOnly() ||
        m_storage.IsAccounting())
        return;
    CZipActionCallback* pCountCallback = StartCallback(CZipActionCallback::cbDeleteCnt, "", "");
    if (indexes.GetSize() == 0)
        return;
    WORD* pBegin = indexes.GetData();
    // Sorts the caller's own array, so its order changes. The loop below needs this, as it finds
    // duplicates by comparing with the last index kept: with 10 entries, 5, 2, 5, 900 becomes 2,
    // 5.
    std::sort(pBegin, pBegin + indexes.GetSize());
    // Each entry once, and only entries there are.
    std::vector<WORD> toDelete;
    for (INT_PTR i = 0; i < indexes.GetSize(); ++i)
        if (m_centralDir.IsValidIndex(indexes[i]) && (toDelete.empty() || toDelete.back() != indexes[i]))
            toDelete.push_back(indexes[i]);
    if (toDelete.empty())
        return;
    WORD uCount = GetCount();
    if (toDelete.size() == uCount) {
        CZipActionCallback* pCallback = StartCallback(CZipActionCallback::cbDelete, "", "");
        if (pCallback != nullptr)
            pCallback->SetTotal(uCount);
        m_centralDir.RemoveFromDisk();
        // Nothing needs moving when all entries go. The cut is made at the archive's start, not at
        // 0, so data in front of the archive stays.
        CutFile(m_centralDir.GetBytesBefore());
        while (GetCount() > 0)
            m_centralDir.RemoveFile(GetCount() - 1, false);
        EndCallback(pCallback);
        return;
    }

    // The work list: every entry from the first to delete to the last one.
    struct Work
    {
        // File position of the entry's local header, with the bytes before the archive included.
        DWORD uStart;
        // Position just behind the entry, filled in by a second pass once the end of the data is
        // known.
        DWORD uEnd;
        bool bDelete;
    };
    if (pCountCallback != nullptr)
        pCountCallback->SetTotal(uCount);
    std::vector<Work> work;
    size_t uNext = 0;
    // Entries before the first deleted one keep their place and are left out, so work[k] belongs
    // to directory index toDelete[0] + k.
    for (WORD i = toDelete[0]; i < uCount; ++i) {
        bool bDelete = uNext < toDelete.size() && toDelete[uNext] == i;
        if (bDelete)
            ++uNext;
        work.push_back({m_centralDir.GetAt(i)->m_uOffset + m_centralDir.GetBytesBefore(), 0, bDelete});
        // Nothing has changed yet: a cancel here is safe.
        if (i % 256 == 0 && pCountCallback != nullptr && !pCountCallback->RequestCallback(256))
            CZipException::ThrowError(CZipException::abortedSafely, m_storage.m_pFile->GetFilePath());
    }

    CZipActionCallback* pCallback = StartCallback(CZipActionCallback::cbDelete, "", "");
    m_centralDir.RemoveFromDisk();
    DWORD uDataEnd = m_centralDir.GetDataEnd();
    ULONGLONG uToMove = 0;
    for (size_t i = 0; i < work.size(); ++i) {
        // An entry reaches to the start of the next, so a data descriptor behind its data is moved
        // or dropped with it. This relies on the directory being in the order of the data.
        work[i].uEnd = i + 1 < work.size() ? work[i + 1].uStart : uDataEnd;
        if (!work[i].bDelete)
            uToMove += work[i].uEnd - work[i].uStart;
    }
    if (pCallback != nullptr) {
        pCallback->End();
        pCallback->SetTotal(uToMove);
    }

    // Once data moves, it is moved to the end: half-moved data would be lost data. A cancel
    // meanwhile is reported when the archive is whole again.
    bool bCancelled = false;
    // How far the next kept entry moves down. Take entries at 0, 100, 150, 250 and 300 with the
    // data ending at 400, and delete the second and fourth. The third moves by 50 to 100, the
    // fifth by 100 to 200, and the file is cut at 300.
    DWORD uDistance = 0;
    bool bPending = false;
    DWORD uPendingStart = 0;
    // The entry that comes to the file's start takes the head mark first: the file shows whose
    // it is at every moment of the move. Its header grows by the mark, less than the first
    // entry it replaces took.
    bool bMarkFirst = !m_szHeadMark.IsEmpty() && toDelete[0] == 0;
    for (size_t i = 0; i < work.size(); ++i) {
        const WORD uIndex = (WORD)(toDelete[0] + i);
        if (work[i].bDelete) {
            // Neighbouring kept entries are moved as one run, which ends at a deleted entry. The
            // run must go before uDistance grows below, since only the gaps in front of it count
            // for it.
            if (bPending && !MovePackedFiles(uPendingStart, work[i].uStart, uDistance, pCallback, false))
                bCancelled = true;
            bPending = false;
            uDistance += work[i].uEnd - work[i].uStart;
            continue;
        }
        // Uses the distance before any head mark is written: the marked entry's header starts at
        // the full distance, and only what follows it moves less.
        m_centralDir.GetAt(uIndex)->m_uOffset -= uDistance;
        if (bPending)
            continue;
        bPending = true;
        uPendingStart = work[i].uStart;
        if (bMarkFirst) {
            bMarkFirst = false;
            DWORD uOldSize = 0, uNewSize = 0;
            WriteMarkedLocalHeader(uIndex, work[i].uStart, uDistance, uOldSize, uNewSize);
            uPendingStart += uOldSize;
            // The header is already in place, so the run starts behind it and moves less by what
            // the header grew. With 500 bytes deleted and a header growing from 40 to 60, the data
            // at 540 moves by 480 to 60, right behind the new header.
            uDistance = uDistance + uOldSize - uNewSize;
        }
    }
    if (bPending && !MovePackedFiles(uPendingStart, uDataEnd, uDistance, pCallback, false))
        bCancelled = true;
    // From the back, so that the smaller indexes still to be removed stay right. It comes after
    // the loop above, which needs the old numbering.
    for (size_t i = toDelete.size(); i-- > 0;)
        m_centralDir.RemoveFile(toDelete[i]);
    if (uDistance != 0)
        CutFile(uDataEnd - uDistance);
    EndCallback(pCallback);
    if (bCancelled)
        CZipException::ThrowError(CZipException::abortedSafely, m_storage.m_pFile->GetFilePath());
}

// Rewrites the local header found at uFrom, with the head mark added, uDistance bytes lower. The
// entry's data is not touched: the caller moves it, using the two sizes returned.
void CZipArchive::WriteMarkedLocalHeader(WORD uIndex, DWORD uFrom, DWORD uDistance, DWORD& uOldSize, DWORD& uNewSize)
{
    m_storage.Flush();
    CZipAbstractFile* pFile = m_storage.m_pFile;
    char fixed[CZipFileHeader::localSize];
    pFile->Seek(uFrom, CZipAbstractFile::begin);
    if (pFile->Read(fixed, sizeof(fixed)) != sizeof(fixed) ||
        ZipBytes::ReadDword(fixed) != (DWORD)CZipFileHeader::localSignature)
        ThrowError(CZipException::badZipFile);
    // The lengths come from the local header itself, because its extra field may differ in size
    // from the one in the central directory.
    const DWORD uName = ZipBytes::ReadWord(fixed + 26);
    const DWORD uExtra = ZipBytes::ReadWord(fixed + 28);
    std::vector<char> name(uName + 1);
    CZipFileHeader local;
    local.m_pExtraField.Allocate(uExtra);
    if (pFile->Read(name.data(), uName) != uName || (uExtra > 0 && pFile->Read(local.m_pExtraField, uExtra) != uExtra))
        ThrowError(CZipException::badZipFile);
    // Only the extra field changes: sizes, checksum and flags stay as the entry was written.
    MarkHead(local, true);
    const DWORD uNewExtra = local.m_pExtraField.GetSize();
    if (uNewExtra > 0xFFFF)
        ThrowError(CZipException::internalError);
    uOldSize = sizeof(fixed) + uName + uExtra;
    uNewSize = sizeof(fixed) + uName + uNewExtra;
    // Written where the entries deleted before it lay, it must end before its own data begins.
    if (uNewSize > uOldSize + uDistance)
        ThrowError(CZipException::internalError);
    ZipBytes::WriteWord(fixed + 28, (WORD)uNewExtra);
    // Put together in memory first, because the new header may be written over the old one when
    // the gap is small.
    std::vector<char> header(uNewSize);
    memcpy(header.data(), fixed, sizeof(fixed));
    memcpy(header.data() + sizeof(fixed), name.data(), uName);
    if (uNewExtra > 0)
        memcpy(header.data() + sizeof(fixed) + uName, local.m_pExtraField, uNewExtra);
    pFile->Seek(uFrom - uDistance, CZipAbstractFile::begin);
    pFile->Write(header.data(), (UINT)header.size());
    MarkHead(*m_centralDir.GetAt(uIndex), true);
}

// Moves the bytes from uStartOffset up to uEndOffset, which may overlap their target. Going down
// it starts with the first piece, going up with the last, so no piece overwrites bytes not yet
// read. Moving 150 to 250 up by 50 with a 64-byte buffer copies 186 to 236 first, then 150 to 200.
// False means that a cancel was asked for, yet the whole range has been moved.
bool CZipArchive::MovePackedFiles(DWORD uStartOffset, DWORD uEndOffset, DWORD uMoveBy,
                                  CZipActionCallback* pCallback, bool bForward)
{
    m_storage.Flush();
    CZipAbstractFile* pFile = m_storage.m_pFile;
    DWORD uLeft = uEndOffset - uStartOffset;
    CZipAutoBuffer buffer(m_iBufferSize < uLeft ? m_iBufferSize : uLeft);
    bool bGoOn = true;
    while (uLeft > 0) {
        DWORD uPiece = buffer.GetSize() < uLeft ? buffer.GetSize() : uLeft;
        DWORD uFrom = bForward ? uStartOffset + uLeft - uPiece : uEndOffset - uLeft;
        pFile->Seek(uFrom, CZipAbstractFile::begin);
        if (pFile->Read(buffer, uPiece) != uPiece)
            CZipException::ThrowError(CZipException::internalError, pFile->GetFilePath());
        // Widened to 64 bits before adding, so the sum cannot wrap around at 4 GB.
        pFile->Seek(bForward ? (LONGLONG)uFrom + uMoveBy : (LONGLONG)uFrom - uMoveBy, CZipAbstractFile::begin);
        pFile->Write(buffer, uPiece);
        uLeft -= uPiece;
        if (bGoOn && pCallback != nullptr && !pCallback->RequestCallback((int)uPiece))
            bGoOn = false;
    }
    return bGoOn;
}

// Expects the file to stand where the new entry will begin, and leaves it there again. Everything
// behind the old entry is shifted so that exactly uNeeded bytes lie between: with room for 100 and
// 130 needed, it moves up by 30. False reports a cancel, but the space is made and the caller must
// still fill it.
bool CZipArchive::MakeSpaceForReplace(WORD uIndex, DWORD uNeeded, const CString& szFileName)
{
    m_storage.Flush();
    CZipAbstractFile* pFile = m_storage.m_pFile;
    DWORD uPosition = pFile->GetPosition();
    DWORD uDataEnd = m_centralDir.GetDataEnd();
    DWORD uNext = uIndex + 1 < GetCount() ? m_centralDir.GetAt(uIndex + 1)->m_uOffset + m_centralDir.GetBytesBefore()
                                          : uDataEnd;
    DWORD uRoom = uNext - uPosition;
    if (uRoom == uNeeded)
        return true;
    CZipActionCallback* pCallback = StartCallback(CZipActionCallback::cbReplace, szFileName, pFile->GetFilePath());
    if (pCallback != nullptr)
        pCallback->SetTotal(uDataEnd - uNext);
    bool bGrow = uNeeded > uRoom;
    DWORD uDiff = bGrow ? uNeeded - uRoom : uRoom - uNeeded;
    if (bGrow && (ULONGLONG)uDataEnd + uDiff > uMaxSize) {
        EndCallback(pCallback);
        CZipException::ThrowError(CZipException::fileTooLarge, pFile->GetFilePath());
    }
    if (bGrow)
        pFile->SetLength(uDataEnd + uDiff);
    bool bGoOn = MovePackedFiles(uNext, uDataEnd, uDiff, pCallback, bGrow);
    // Shrinking cuts the file only after the move, or the tail would be lost before it was copied.
    if (!bGrow)
        pFile->SetLength(uDataEnd - uDiff);
    pFile->Seek(uPosition, CZipAbstractFile::begin);
    for (WORD i = uIndex + 1; i < GetCount(); ++i) {
        CZipFileHeader* pHeader = m_centralDir.GetAt(i);
        pHeader->m_uOffset = bGrow ? pHeader->m_uOffset + uDiff : pHeader->m_uOffset - uDiff;
    }
    EndCallback(pCallback);
    return bGoOn;
}

bool CZipArchive::GetFromArchive(CZipArchive& zip, WORD uIndex, int iReplaceIndex, bool bKeepSystComp,
                                 CZipActionCallback* pCallback, LPCSTR lpszNewName)
{
    if (&zip == this || IsClosed() || zip.IsClosed() || m_iFileOpened != fileNothing || zip.m_iFileOpened != fileNothing ||
        zip.m_storage.IsNewSpan() || (!IsSingleFile() && !m_storage.IsNewSpan()) || m_storage.IsReadOnly() ||
        m_storage.IsAccounting() || zip.m_storage.IsAccounting() ||
        !zip.m_centralDir.IsValidIndex(uIndex) || (iReplaceIndex < 0 && GetCount() >= 0xFFFF))
        return false;
    // A copy, so the new name and system set below leave the source archive's directory as it was.
    CZipFileHeader header = *zip.m_centralDir.GetAt(uIndex);
    if (lpszNewName != nullptr)
        header.SetFileName(lpszNewName);
    // Where the data starts behind the local header, and how much there is up to the next entry.
    zip.m_centralDir.OpenFile(uIndex);
    DWORD uDataStart = zip.m_storage.m_pFile->GetPosition();
    zip.m_centralDir.CloseFile(true);
    DWORD uNext = uIndex + 1 < zip.GetCount()
                      ? zip.m_centralDir.GetAt(uIndex + 1)->m_uOffset + zip.m_centralDir.GetBytesBefore()
                      : zip.m_centralDir.GetDataEnd();
    DWORD uAvailable = uNext > uDataStart ? uNext - uDataStart : 0;
    ULONGLONG uNeeded = (ULONGLONG)header.m_uComprSize + (header.IsDataDescriptor() ? CZipFileHeader::descriptorSize : 0);
    if (uAvailable < uNeeded)
        zip.ThrowError(CZipException::badZipFile);
    // A data descriptor's signature comes along when it is there.
    DWORD uToCopy = (DWORD)uNeeded;
    // With 1000 compressed bytes and a 12-byte descriptor, 1012 are needed. If 1016 or more are
    // available, 1016 are copied; if only 1012 lie before the next entry, there is no signature
    // and 1012 are copied.
    if (header.IsDataDescriptor())
        uToCopy = uAvailable < uToCopy + 4 ? uAvailable : uToCopy + 4;

    if (!bKeepSystComp && header.GetSystemCompatibility() != m_iArchiveSystCompatib) {
        // Read while the header still names its old system, and set again under the new one.
        DWORD uAttr = header.GetHostAttributes();
        header.SetSystemCompatibility(m_iArchiveSystCompatib);
        header.SetHostAttributes(uAttr);
    }
    bool bSpan = m_storage.IsNewSpan();
    if (bSpan) {
        // Into a span the entry goes with a signed data descriptor of its own, written below.
        header.m_uFlag |= CZipFileHeader::flagDataDescriptor;
        uToCopy = header.m_uComprSize;
    }
    // Called only after the source entry has passed its checks, because it may already cut off the
    // last entry of this archive.
    if (!UpdateReplaceIndex(iReplaceIndex, header.GetFileName()))
        return false;
    m_bNewFileAppended = iReplaceIndex < 0;
    CZipFileHeader* pHeader = m_centralDir.AddNewFile(header, iReplaceIndex);
    m_uNewFileStart = (DWORD)m_storage.GetPosition();
    // Replacing, a cancel is honoured when the entry is whole again.
    bool bCancelled = false;
    try {
        // The mark belongs to the entry at the start of the archive: a replaced first entry, or an
        // appended one that is now the only one. It must be set before HeaderSize is asked below,
        // as it can enlarge the header.
        MarkHead(*pHeader, iReplaceIndex == 0 || (iReplaceIndex < 0 && GetCount() == 1));
        if (iReplaceIndex >= 0 && !MakeSpaceForReplace((WORD)iReplaceIndex, pHeader->HeaderSize(true) + uToCopy,
                                                       pHeader->GetFileName()))
            bCancelled = true;
        pHeader->WriteLocalHeader(m_storage);
        if (pCallback != nullptr)
            pCallback->SetTotal(uToCopy);
        CZipAutoBuffer buffer(m_iBufferSize);
        zip.m_storage.m_pFile->Seek(uDataStart, CZipAbstractFile::begin);
        while (uToCopy > 0) {
            DWORD uPiece = uToCopy < buffer.GetSize() ? uToCopy : buffer.GetSize();
            zip.m_storage.Read(buffer, uPiece, false);
            m_storage.Write(buffer, uPiece);
            uToCopy -= uPiece;
            if (pCallback == nullptr || bCancelled || pCallback->RequestCallback((int)uPiece))
                continue;
            // On a span the part already written stays on its volumes.
            if (bSpan && uToCopy > 0)
                ThrowError(CZipException::abortedAction);
            // An appended entry has nothing behind it, so it can be given up midway, and the
            // handler below drops it. A replacing entry is copied to its end without asking again,
            // since the old one is already being overwritten.
            if (iReplaceIndex < 0 && !bSpan)
                ThrowError(CZipException::abortedSafely);
            bCancelled = true;
        }
        if (bSpan) {
            char descriptor[4 + CZipFileHeader::descriptorSize];
            ZipBytes::WriteDword(descriptor, CZipFileHeader::dataDescriptorSignature);
            pHeader->CopyDescriptor(descriptor + 4);
            m_storage.Write(descriptor, sizeof(descriptor));
        }
    } catch (...) {
        DropNewFile();
        EndCallback(pCallback);
        throw;
    }
    // Turns the file position into an offset from the archive's start, the form the directory
    // keeps.
    pHeader->m_uOffset -= m_centralDir.GetBytesBefore();
    m_centralDir.ForgetNewFile();
    // Only the end of the data may wait in the write buffer.
    if (iReplaceIndex >= 0)
        m_storage.Flush();
    EndCallback(pCallback);
    // Thrown outside the try block, so the finished entry is kept and DropNewFile is not called.
    if (bCancelled)
        ThrowError(CZipException::abortedSafely);
    return true;
}
