/*
 * Builds a whole PNG image in memory and writes it to disk in one go. WritePngFile checks the
 * sizes, puts a filter byte before each row, compresses the rows with zlib and wraps the result in
 * chunks made by AppendChunk. The file is created only after that, so a refused size or a failed
 * compression leaves the disk untouched.
 */
#include "mfc/testkit/PngFile.h"

#include "mfc/File.h"
#include "mfc/FileException.h"

#include <zlib.h>

namespace {

// PNG stores numbers high byte first, so 800 (0x320) goes out as 00 00 03 20.
void AppendBigEndian(std::vector<BYTE>& out, DWORD value)
{
    out.push_back((BYTE)(value >> 24));
    out.push_back((BYTE)(value >> 16));
    out.push_back((BYTE)(value >> 8));
    out.push_back((BYTE)value);
}

// A chunk: length, type, data, CRC of type and data.
void AppendChunk(std::vector<BYTE>& out, const char type[4], const std::vector<BYTE>& data)
{
    AppendBigEndian(out, (DWORD)data.size());
    // The CRC leaves out the length, so its start is noted after the length is in place.
    size_t nStart = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, out.data() + nStart, (uInt)(out.size() - nStart));
    AppendBigEndian(out, (DWORD)crc);
}

}  // namespace

BOOL WritePngFile(LPCSTR lpszPath, int nWidth, int nHeight, const std::vector<BYTE>& rgb)
{
    // A 2 x 2 image must bring exactly 12 bytes; with fewer, the row copies below would read past
    // the end.
    if (nWidth <= 0 || nHeight <= 0 || rgb.size() != (size_t)nWidth * nHeight * 3)
        return FALSE;
    // Each row starts with its filter type, 0 (none).
    std::vector<BYTE> raw;
    raw.reserve((size_t)(nWidth * 3 + 1) * nHeight);
    for (int y = 0; y < nHeight; ++y) {
        raw.push_back(0);
        const BYTE* row = rgb.data() + (size_t)y * nWidth * 3;
        raw.insert(raw.end(), row, row + nWidth * 3);
    }
    uLongf nPacked = compressBound((uLong)raw.size());
    std::vector<BYTE> packed(nPacked);
    if (compress2(packed.data(), &nPacked, raw.data(), (uLong)raw.size(), Z_BEST_COMPRESSION) != Z_OK)
        return FALSE;
    // compress2 has replaced the worst-case size in nPacked with the real one; the unused tail
    // must not reach the chunk.
    packed.resize(nPacked);

    static const BYTE signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<BYTE> png(signature, signature + 8);
    std::vector<BYTE> header;
    AppendBigEndian(header, (DWORD)nWidth);
    AppendBigEndian(header, (DWORD)nHeight);
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filters, no interlace
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", packed);
    AppendChunk(png, "IEND", {});
    try {
        CFile file(lpszPath, CFile::modeCreate | CFile::modeWrite);
        file.Write(png.data(), (UINT)png.size());
        file.Close();
    } catch (CFileException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}
