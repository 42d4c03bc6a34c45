/*
 * Checks CBlowfish against known ciphertexts, then for padding, work in place, and overlong and
 * empty keys. The vectors are hex text: FromHex turns them into bytes, and blocks also pass
 * through SwapHalves on the way in and when results are compared. The vector test pins the exact
 * output, which a round trip alone cannot do, since any reversible cipher would pass it.
 */
#include "zip/Blowfish.h"
#include "zip/BlowfishTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<BYTE> FromHex(const std::string& hex)
{
    std::vector<BYTE> bytes;
    // Two digits make a byte, so "F0E1" gives F0 E1; a single digit left at the end is dropped.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back((BYTE)std::stoul(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// The published vectors read a block as two big-endian words; the cipher reads little-endian.
std::vector<BYTE> SwapHalves(std::vector<BYTE> block)
{
    // Each half is turned round: 01 23 45 67 becomes 67 45 23 01. Doing it twice restores the
    // block, so the same function serves plain and enciphered blocks. The block must hold at least
    // 8 bytes.
    std::swap(block[0], block[3]);
    std::swap(block[1], block[2]);
    std::swap(block[4], block[7]);
    std::swap(block[5], block[6]);
    return block;
}

// The key's bytes as a string, because the cipher is given its key as a zero-terminated text: a 00
// byte in the key would end it early.
std::string KeyText(const std::string& hex)
{
    std::vector<BYTE> bytes = FromHex(hex);
    return std::string(bytes.begin(), bytes.end());
}

// All three are hex digits: a key of 1 to 16 bytes, and blocks of 8 bytes as published, before
// SwapHalves.
struct Vector
{
    const char* key;
    const char* plain;
    const char* cipher;
};

// The standard ECB vectors whose keys hold no zero byte (a key here is a text).
const Vector s_vectors[] = {
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
    {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
    {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
    {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
    {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
    {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
    {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
    {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
    {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
    {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
    {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
    {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
    {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
    {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
    {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
    {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
    {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
    {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
    {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
    {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
    {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
    {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
    // Keys of other lengths (the key is cycled over the P-array).
    {"F0", "FEDCBA9876543210", "F9AD597C49DB005E"},
    {"F0E1D2C3B4A59687", "FEDCBA9876543210", "E87A244E2CC85E82"},
    {"F0E1D2C3B4A5968778", "FEDCBA9876543210", "15750E7A4F4EC577"},
    {"F0E1D2C3B4A596877869", "FEDCBA9876543210", "122BA70B3AB64AE0"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F", "FEDCBA9876543210", "93142887EE3BE15C"},
};

TEST(BlowfishTest, TablesStartWithTheDigitsOfPi)
{
    // The first and last words of the P-array and of the S-boxes: a word left out in between would
    // shift the last one.
    EXPECT_EQ(0x243F6A88u, g_blowfishInitP[0]);
    EXPECT_EQ(0x8979FB1Bu, g_blowfishInitP[17]);
    EXPECT_EQ(0xD1310BA6u, g_blowfishInitS[0][0]);
    EXPECT_EQ(0x3AC372E6u, g_blowfishInitS[3][255]);
}

TEST(BlowfishTest, StandardVectorsWithTheHalvesReversed)
{
    for (const Vector& v : s_vectors) {
        SCOPED_TRACE(std::string("key ") + v.key + " plain " + v.plain);
        std::string key = KeyText(v.key);
        CBlowfish cipher(key.c_str());
        std::vector<BYTE> block = SwapHalves(FromHex(v.plain));
        ASSERT_EQ(8u, cipher.Encrypt(block.data(), 8, block.data()));
        EXPECT_EQ(SwapHalves(FromHex(v.cipher)), block);
        // Deciphers what Encrypt has just left in the same block, so a wrong ciphertext makes the
        // last comparison fail as well.
        ASSERT_EQ(8u, cipher.Decrypt(block.data(), 8, block.data()));
        EXPECT_EQ(SwapHalves(FromHex(v.plain)), block);
    }
}

TEST(BlowfishTest, PadsToWholeBlocksWithZeroBytes)
{
    CBlowfish cipher("backup key");
    const BYTE plain[13] = {'t', 'h', 'i', 'r', 't', 'e', 'e', 'n', ' ', 'b', 'y', 't', 'e'};
    BYTE enciphered[16];
    // 13 bytes round up to two blocks of 8, so the output buffer needs 16 bytes although the input
    // has 13.
    EXPECT_EQ(16u, cipher.Encrypt(plain, 13, enciphered));
    BYTE deciphered[16];
    EXPECT_EQ(16u, cipher.Decrypt(enciphered, 16, deciphered));
    EXPECT_EQ(0, memcmp(plain, deciphered, 13));
    // The padding comes back with the text: Decrypt returns 16, and the true length of 13 has to
    // be known from elsewhere.
    EXPECT_EQ(std::vector<BYTE>(3, 0), std::vector<BYTE>(deciphered + 13, deciphered + 16));
    // No input gives no output, not a block of padding. Likewise a length that is already whole
    // stays as it is: 8 gives 8, while 17 goes up to 24.
    EXPECT_EQ(0u, cipher.Encrypt(plain, 0, enciphered));
    EXPECT_EQ(24u, CBlowfish::PaddedLength(17));
    EXPECT_EQ(8u, CBlowfish::PaddedLength(8));
}

TEST(BlowfishTest, RoundTripInPlaceAndBetweenBuffers)
{
    // 1000 bytes are exactly 125 blocks, so no padding comes into the comparisons below.
    std::vector<BYTE> data(1000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = (BYTE)(i * 7 + 3);
    CBlowfish cipher("k");
    std::vector<BYTE> out(data.size());
    ASSERT_EQ(1000u, cipher.Encrypt(data.data(), 1000, out.data()));
    EXPECT_NE(data, out);
    std::vector<BYTE> inPlace = data;
    cipher.Encrypt(inPlace.data(), 1000, inPlace.data());
    // Enciphering over the input must give what a separate output buffer got, so no block may be
    // read after it was overwritten.
    EXPECT_EQ(out, inPlace);
    // Electronic code book: equal blocks encipher alike.
    std::vector<BYTE> zeros(16, 0);
    cipher.Encrypt(zeros.data(), 16, zeros.data());
    EXPECT_EQ(0, memcmp(zeros.data(), zeros.data() + 8, 8));
    ASSERT_EQ(1000u, cipher.Decrypt(inPlace.data(), 1000, inPlace.data()));
    EXPECT_EQ(data, inPlace);
}

TEST(BlowfishTest, KeyActsAsItsFirst99Bytes)
{
    std::string key99(99, 'q');
    // Differs from key99 only after byte 99, so equal ciphertexts below show that the 51 further
    // bytes have no effect.
    std::string key150 = key99 + std::string(51, 'z');
    CBlowfish a(key99.c_str());
    CBlowfish b(key150.c_str());
    EXPECT_EQ(99u, b.GetKeyLength());
    BYTE blockA[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    BYTE blockB[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    a.Encrypt(blockA, 8, blockA);
    b.Encrypt(blockB, 8, blockB);
    EXPECT_EQ(0, memcmp(blockA, blockB, 8));
}

TEST(BlowfishTest, EmptyKeyLeavesTheCipherUnusable)
{
    CBlowfish cipher("");
    EXPECT_FALSE(cipher.IsKeyed());
    BYTE block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Without a key nothing is enciphered: the result is 0 and the block keeps its first byte, so
    // a caller has to look at the returned length.
    EXPECT_EQ(0u, cipher.Encrypt(block, 8, block));
    EXPECT_EQ(1, block[0]);
}

}  // namespace
