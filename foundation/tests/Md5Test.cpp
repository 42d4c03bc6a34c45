/*
 * Checks MD5 digests against known values, with the data given whole and cut into pieces, since
 * the way it is cut must not change the result. Digest runs the needed order of calls, MD5Init,
 * then MD5Update for each piece, then MD5Final, and returns the digest as hexadecimal text. The
 * last test calls them itself to look at the context afterwards.
 */
#include "foundation/Md5.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Hex(const BYTE digest[16])
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 16; ++i) {
        // The high half of the byte comes first, so 0xd4 is written as d4.
        text += digits[digest[i] >> 4];
        text += digits[digest[i] & 0xF];
    }
    return text;
}

// The digest of the data given to MD5Update in pieces of the given size (0: all at once).
std::string Digest(const std::vector<BYTE>& data, size_t piece = 0)
{
    MD5_CTX context;
    MD5Init(&context);
    // For empty data this leaves piece at 0, but the loop then does not run at all, so MD5Final
    // directly follows MD5Init.
    if (piece == 0)
        piece = data.size();
    for (size_t done = 0; done < data.size(); done += piece)
        MD5Update(&context, data.data() + done, (UINT)std::min(piece, data.size() - done));
    BYTE digest[16];
    MD5Final(digest, &context);
    return Hex(digest);
}

std::vector<BYTE> Bytes(const char* text)
{
    return std::vector<BYTE>(text, text + strlen(text));
}

// Bytes that differ from position to position, so that a block taken from the wrong place shows.
std::vector<BYTE> Pattern(size_t length)
{
    std::vector<BYTE> data(length);
    // The values repeat only after 256 bytes, and 64 positions further on they differ by 192, so
    // neighbouring 64-byte blocks are never alike.
    for (size_t i = 0; i < length; ++i)
        data[i] = (BYTE)(i * 7 + 3);
    return data;
}

}  // namespace

TEST(MD5, TestSuiteOfTheRfc)
{
    struct Case
    {
        const char* text;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.digest, Digest(Bytes(c.text)));
        EXPECT_EQ(c.digest, Digest(Bytes(c.text), 1));
    }
}

TEST(MD5, LengthsAroundThePaddingAndBlockLimits)
{
    // Padding adds one byte and an 8-byte length, and the total must fill 64-byte blocks. 55 bytes
    // just fit, as 55 + 1 + 8 is 64, while 56 need a second block; 119 and 120 are the same limit
    // one block later.
    struct Case
    {
        size_t length;
        const char* digest;
    };
    // Digests made with Debian's Python hashlib.
    const Case cases[] = {
        {55, "52c0e574e1198de5fe3f8f11440dcb1b"},  {56, "46c9907fc908ee68b1e7b8e71286a518"},
        {57, "1c805dd236c35cab25fcb1bc73802c51"},  {63, "a62f6d59e837867693f042f5b8f5a236"},
        {64, "7160b8fb5e9e4023d549c3971fbaeead"},  {65, "70bd662e7aefbda85a0f7244167b7897"},
        {119, "e84905d4214f4d1ca56c2cdcc152b143"}, {120, "e3eb5a6c8669ea01a8c185b8abc8a5dc"},
        {121, "82f02aff7c685d5ef5f6abdfc38fd04f"}, {127, "acce2474d6cc8302120d09c818d17ef7"},
        {128, "10b2da1a82f16d99a81a7203fe9f02cb"}, {129, "03fefbbcebe2959cf2270241aafe0250"},
        {1000, "10046f077f2082ac19676b8079f1cb1a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::vector<BYTE> data = Pattern(c.length);
        EXPECT_EQ(c.digest, Digest(data));
        for (size_t piece : {1, 3, 63, 64, 65})
            EXPECT_EQ(c.digest, Digest(data, piece)) << "in pieces of " << piece;
    }
}

TEST(MD5, AMillionBytesInPiecesThatCrossBlocks)
{
    const std::vector<BYTE> data(1000000, 'a');
    EXPECT_EQ("7707d6ae4e027c70eea2a935c2296f21", Digest(data));
    // 997 is 15 blocks and 37 bytes, so the pieces keep starting at other places within a block;
    // the last one has only 9 bytes.
    EXPECT_EQ("7707d6ae4e027c70eea2a935c2296f21", Digest(data, 997));
}

TEST(MD5, FinalWipesTheContext)
{
    MD5_CTX context;
    MD5Init(&context);
    const std::vector<BYTE> data = Bytes("secret password");
    MD5Update(&context, data.data(), (UINT)data.size());
    BYTE digest[16];
    MD5Final(digest, &context);
    // Looks at the context as raw bytes, so that input left in any of its fields would be found.
    const BYTE* raw = reinterpret_cast<const BYTE*>(&context);
    for (size_t i = 0; i < sizeof(context); ++i)
        ASSERT_EQ(0, raw[i]) << "at byte " << i;
}
