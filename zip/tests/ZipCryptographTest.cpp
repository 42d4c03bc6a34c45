#include "zip/ZipArchive.h"
#include "zip/ZipAutoBuffer.h"
#include "zip/ZipCryptograph.h"
#include "zip/tests/ZipTestSupport.h"

#include <gtest/gtest.h>

#include <string.h>
#include <string>

using namespace ZipTest;

namespace {

CZipAutoBuffer Password(const char* text)
{
    CZipAutoBuffer buffer((DWORD)strlen(text));
    memcpy(buffer, text, strlen(text));
    return buffer;
}

// The bytes zip wrote for the stored, encrypted entry b.bin: deciphered they are the header and
// the data; enciphered again from the same keys they must be the very same bytes.
TEST(ZipCryptographTest, ReproducesTheBytesZipWrote)
{
    const std::string archive = ReadWholeFile(TestFixturePath("tiny-password.zip"));
    CZipArchive zip;
    ASSERT_TRUE(zip.Open(TestFixturePath("tiny-password.zip").c_str(), CZipArchive::zipOpenReadOnly));
    CZipFileHeader h;
    ASSERT_TRUE(zip.GetFileInfo(h, (WORD)zip.FindFile("b.bin")));
    zip.Close();
    ASSERT_EQ(0, h.m_uMethod);
    ASSERT_TRUE(h.IsEncrypted() && h.IsDataDescriptor());
    const std::string stored = archive.substr(DataOffset(archive, h.m_uOffset), h.m_uComprSize);
    ASSERT_EQ(22u, stored.size());

    CZipCryptograph crypt;
    std::string plain = stored;
    crypt.InitKeys(Password("pw"));
    crypt.Decode(&plain[0], (DWORD)plain.size());
    EXPECT_EQ("0123456789", plain.substr(12));
    EXPECT_EQ((char)(h.m_uModTime >> 8), plain[11]);   // the check byte of an entry with a descriptor

    std::string again = plain;
    crypt.InitKeys(Password("pw"));
    crypt.Encode(&again[0], (DWORD)again.size());
    EXPECT_EQ(stored, again);

    std::string header = stored.substr(0, 12);
    crypt.InitKeys(Password("pw"));
    EXPECT_TRUE(crypt.CheckHeader(&header[0], (BYTE)(h.m_uModTime >> 8)));
}

}  // namespace
