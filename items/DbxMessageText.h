// CDbxMessageText: the text of one message of a .dbx message file, gathered from its chain of text
// blocks (a 16-byte header each, then the block's bytes) into one NUL-terminated buffer, allocated
// once after a first pass has added up the blocks' lengths.
#pragma once

#include "mfc/File.h"

#include <vector>

class CDbxMessageText
{
public:
    // Throws CDbx5Exception for a block that does not carry its own offset, reaches past the file
    // or comes back in the chain, a total longer than the file, and an empty text ("No text found !").
    CDbxMessageText(CFile& file, DWORD dwFirstBlock);

    // Leaves out every carriage return; the length becomes that of what is kept.
    void RemoveCR();

    const char* GetText() const { return m_text.data(); }
    DWORD GetLength() const { return m_dwLength; }
    DWORD GetFirstBlock() const { return m_dwFirstBlock; }

private:
    DWORD m_dwFirstBlock;
    DWORD m_dwLength = 0;
    std::vector<char> m_text;   // the text and its NUL
};
