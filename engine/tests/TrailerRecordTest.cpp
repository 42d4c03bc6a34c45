// The 80-byte trailer of a one-file backup, the 128-byte header of a volume set, and the names that
// survive the archive's code page.
#include "engine/EntryNames.h"
#include "engine/TrailerRecord.h"
#include "engine/VolumeSetHeader.h"
#include "zip/Blowfish.h"

#include <gtest/gtest.h>

#include <string.h>
#include <string>

namespace {

std::string Bytes(const BYTE (&record)[trailerSize])
{
    return std::string((const char*)record, trailerSize);
}

TEST(TrailerRecord, WithoutAPasswordFourBytesTheMagicAndZeros)
{
    BYTE record[trailerSize];
    ASSERT_TRUE(BuildTrailerRecord(0, "", record));
    EXPECT_EQ(std::string(4, '\0') + "ZM30" + std::string(72, '\0'), Bytes(record));
    ASSERT_TRUE(BuildTrailerRecord(0x1234, "", record));
    EXPECT_EQ(0x12, record[0]);
    EXPECT_EQ(0x34, record[1]);
}

TEST(TrailerRecord, AStoredPasswordIsEncipheredAndFollowedByTheFiller)
{
    BYTE record[trailerSize];
    ASSERT_TRUE(BuildTrailerRecord(2, "abcde", record));
    EXPECT_EQ(0, record[0]);
    EXPECT_EQ(2, record[1]);
    EXPECT_EQ(1, record[2]);
    EXPECT_EQ(8, record[3]);
    EXPECT_EQ("ZM30", std::string((const char*)record + 4, 4));
    BYTE plain[8];
    CBlowfish(GetTrailerKey()).Decrypt(record + 8, 8, plain);
    EXPECT_EQ(std::string("abcde\0\0\0", 8), std::string((const char*)plain, 8));
    for (int i = 16; i < trailerSize; ++i)
        EXPECT_EQ((BYTE)(i + 100), record[i]) << i;
}

TEST(TrailerRecord, APasswordWhoseCipherPasses72BytesIsRefused)
{
    BYTE record[trailerSize];
    EXPECT_TRUE(PasswordFitsTrailer(CString('p', 72)));
    ASSERT_TRUE(BuildTrailerRecord(0, CString('p', 72), record));
    EXPECT_EQ(72, record[3]);
    EXPECT_EQ("ZM30", std::string((const char*)record + 4, 4));
    EXPECT_FALSE(PasswordFitsTrailer(CString('p', 73)));
    EXPECT_FALSE(BuildTrailerRecord(0, CString('p', 73), record));
}

// A header that says it is protected but whose cipher length cannot hold a password is damaged: it
// must not open as a set without one. Without the flag the length byte means nothing.
TEST(VolumeSetHeader, AProtectedHeaderWhosePasswordDoesNotFitIsRefused)
{
    BYTE built[volumeSetHeaderSize];
    ASSERT_TRUE(BuildVolumeSetHeader("Set Key", built));
    CString strPassword;
    ASSERT_TRUE(ParseVolumeSetHeader(built, strPassword));
    EXPECT_STREQ("Set Key", strPassword);
    const struct
    {
        BYTE nFlag;
        BYTE nCipher;
        bool bOpens;
    } cases[] = {
        {1, 0, false}, {1, 7, false}, {1, 12, false}, {1, 128, false}, {1, 255, false},
        {1, volumeSetMaxCipher, true}, {'0', 0, true}, {'0', 255, true}, {2, 7, true},
    };
    for (const auto& c : cases) {
        BYTE header[volumeSetHeaderSize];
        memcpy(header, built, sizeof(header));
        header[3] = c.nFlag;
        header[4] = c.nCipher;
        strPassword = "left over";
        EXPECT_EQ(c.bOpens, ParseVolumeSetHeader(header, strPassword) != FALSE) << (int)c.nFlag << " " << (int)c.nCipher;
        if (c.nFlag != 1) {
            EXPECT_STREQ("", strPassword) << (int)c.nFlag << " " << (int)c.nCipher;
        }
    }
    BYTE header[volumeSetHeaderSize];
    memcpy(header, built, sizeof(header));
    header[0] = 'v';
    EXPECT_FALSE(ParseVolumeSetHeader(header, strPassword));
}

TEST(EntryNames, WhatTheOemCodePageLacksIsEscaped)
{
    struct Case
    {
        const char* pszName;
        const char* pszStored;
    };
    const Case cases[] = {
        {"C\\Data\\plain.txt", "C\\Data\\plain.txt"},
        {"C\\Daten\\Stra\xdf" "e\\caf\xe9.txt", "C\\Daten\\Stra\xdf" "e\\caf\xe9.txt"},   // in code page 437
        {"C\\Euro\\\x80.txt", "C\\Euro\\%80.txt"},                                        // not in it
        {"C\\\x8a" "koda.txt", "C\\%8Akoda.txt"},
        {"C\\100%.txt", "C\\100%25.txt"},                                                 // the escape sign
        {"C\\%80.txt", "C\\%2580.txt"},
        {"", ""},
    };
    for (const Case& c : cases) {
        CString strStored = EscapeEntryName(c.pszName);
        EXPECT_STREQ(c.pszStored, strStored) << c.pszName;
        // What is stored comes back from the OEM code page as it went in.
        CString strOem = strStored;
        strOem.AnsiToOem();
        strOem.OemToAnsi();
        EXPECT_STREQ(strStored, strOem);
        // And the true name comes back from the stored one.
        EXPECT_STREQ(c.pszName, UnescapeEntryName(strStored));
    }
    // "€" and "?" once shared a name; now they stay apart.
    EXPECT_STRNE(EscapeEntryName("C\\\x80"), EscapeEntryName("C\\?"));
}

}  // namespace
