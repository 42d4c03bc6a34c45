/*
 * Gathers a message's text in two passes over its block chain: the first checks the blocks and
 * adds up their lengths, the second copies their bytes into a buffer sized once. The block list
 * from the first pass drives the second, so each header is read once. RemoveCR can later compact
 * that same buffer in place, keeping it NUL-terminated.
 */
#include "items/DbxMessageText.h"

#include "items/Dbx5Exception.h"
#include "items/DbxFileAccess.h"

#include <new>
#include <set>

namespace {

const char kTextReadError[] = "Error reading from input stream !";

struct TextBlock
{
    DWORD dwOffset;
    DWORD dwLength;
};

}  // namespace

CDbxMessageText::CDbxMessageText(CFile& file, DWORD dwFirstBlock) : m_dwFirstBlock(dwFirstBlock)
{
    ULONGLONG uLength = DbxFileLength(file);
    // First pass: the chain, each block once, its bytes inside the file.
    std::vector<TextBlock> blocks;
    // Offsets already walked; without this check a chain that returns to an earlier block would
    // not end.
    std::set<DWORD> visited;
    ULONGLONG uTotal = 0;
    for (DWORD dwOffset = dwFirstBlock; dwOffset != 0;) {
        if (!visited.insert(dwOffset).second)
            throw CDbx5Exception("Text blocks in a loop !");
        BYTE header[16];
        DbxReadAt(file, uLength, dwOffset, header, sizeof(header), kTextReadError);
        if (DbxDword(header) != dwOffset)
            throw CDbx5Exception("Wrong object marker !");
        DWORD dwBlockLength = DbxDword(header + 8);
        // Added in 64 bits, because offset plus length can exceed a DWORD and wrap to a small
        // value.
        if ((ULONGLONG)dwOffset + sizeof(header) + dwBlockLength > uLength)
            throw CDbx5Exception(kTextReadError);
        uTotal += dwBlockLength;
        if (uTotal > uLength)
            throw CDbx5Exception("Text longer than the file !");
        try {
            blocks.push_back({dwOffset, dwBlockLength});
        } catch (const std::bad_alloc&) {
            throw CDbx5Exception("Error allocating memory !");
        }
        dwOffset = DbxDword(header + 12);
    }
    if (uTotal == 0)
        throw CDbx5Exception("No text found !");
    try {
        // Blocks of 10 and 5 bytes give 16, the last for the NUL.
        m_text.resize((size_t)uTotal + 1);
    } catch (const std::bad_alloc&) {
        throw CDbx5Exception("Error allocating memory !");
    }
    // Second pass: the blocks' bytes one after the other.
    size_t nWritten = 0;
    for (const TextBlock& block : blocks) {
        if (block.dwLength != 0)
            DbxReadAt(file, uLength, (ULONGLONG)block.dwOffset + 16, m_text.data() + nWritten, block.dwLength,
                      kTextReadError);
        nWritten += block.dwLength;
    }
    m_text[nWritten] = '\0';
    m_dwLength = (DWORD)nWritten;
}

void CDbxMessageText::RemoveCR()
{
    // nKept cannot pass n, so no unread byte is overwritten: "a\r\nb" becomes "a\nb", length 4
    // becomes 3.
    size_t nKept = 0;
    for (size_t n = 0; n < m_dwLength; ++n) {
        if (m_text[n] != '\r')
            m_text[nKept++] = m_text[n];
    }
    m_text[nKept] = '\0';
    m_dwLength = (DWORD)nKept;
}
