// Stands in for the restore program in tests: reads the table at the end of its own executable
// and writes what it found into the file named by its argument, one line for the result, the
// count and the trailer length, then one line per entry (offset, size, name). The exit code is
// the reader's result.
#include "transfer/SfxBuilder.h"

#include <stdio.h>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    CSfxBuilder reader;
    int nResult = reader.ReadTable(CSfxBuilder::GetModulePath());
    FILE* pFile = fopen(argv[1], "wb");
    if (pFile == nullptr)
        return 3;
    fprintf(pFile, "%d %d %lu\n", nResult, reader.GetCount(), (unsigned long)reader.GetTrailerLength());
    for (int i = 0; i < reader.GetCount(); i++) {
        const SfxFileEntry& entry = reader.GetEntry(i);
        fprintf(pFile, "%lu %lu %s\n", (unsigned long)entry.m_nOffset, (unsigned long)entry.m_nSize,
                (LPCSTR)entry.m_strName);
    }
    fclose(pFile);
    return nResult;
}
