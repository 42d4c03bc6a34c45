/*
 * Runs the Base64 coder in both directions on fixed pairs, generated bytes and text broken into
 * lines. The helpers Encoded and Decoded take a new coder for each call, while other tests keep
 * one coder to show that a call replaces the output of the call before. A derived decoder
 * overrides two virtual steps to read another alphabet and also exposes the buffer size that the
 * growth test checks.
 */
#include "foundation/Base64Coder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Output(const CBase64Coder& coder)
{
    // The length is passed because decoded data may hold zero bytes, at which a string built from
    // the pointer alone would end.
    return std::string(coder.GetOutput(), coder.GetOutputLength());
}

std::string Encoded(const std::string& data)
{
    CBase64Coder coder;
    EXPECT_TRUE(coder.Encode(reinterpret_cast<const BYTE*>(data.data()), (UINT)data.size()));
    return Output(coder);
}

std::string Decoded(const std::string& text)
{
    CBase64Coder coder;
    EXPECT_TRUE(coder.Decode(text.data(), (UINT)text.size()));
    return Output(coder);
}

std::string AllByteValues(size_t length)
{
    std::string data(length, '\0');
    // The step of 37 is odd, so 256 consecutive positions give 256 different bytes: 11, 48, 85 and
    // so on, with position 7 wrapping from 270 to 14.
    for (size_t i = 0; i < length; ++i)
        data[i] = (char)(i * 37 + 11);
    return data;
}

// The encoded text cut into lines as a mail body carries it.
std::string WithLineBreaks(const std::string& text, size_t lineLength, const char* lineEnd)
{
    std::string lines;
    for (size_t i = 0; i < text.size(); i += lineLength)
        lines += text.substr(i, lineLength) + lineEnd;
    return lines;
}

// The URL-safe alphabet ("-" and "_" for "+" and "/") read by changing two single steps.
class CUrlSafeDecoder : public CBase64Coder
{
public:
    size_t GetOutputCapacity() const { return m_output.size(); }

protected:
    // "+" and "/" are refused before the base class is asked, as it would accept them, and "-" and
    // "_" are let in without asking it.
    BOOL IsBadChar(char ch) const override
    {
        return ch == '+' || ch == '/' || (ch != '-' && ch != '_' && CBase64Coder::IsBadChar(ch));
    }
    void DecodeGroup(const char* pIn, UINT nCount, BYTE* pOut) override
    {
        // The input is const, so the translation goes into a copy. It has room for four
        // characters, which nCount must not exceed.
        char group[4];
        for (UINT i = 0; i < nCount; ++i)
            group[i] = pIn[i] == '-' ? '+' : pIn[i] == '_' ? '/' : pIn[i];
        CBase64Coder::DecodeGroup(group, nCount, pOut);
    }
};

}  // namespace

TEST(CBase64Coder, TestVectorsOfTheRfc)
{
    struct Case
    {
        std::string data;
        std::string text;
    };
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\0", 1), "AA=="},
        {"\xFB\xFF", "+/8="},
        {"\x14\xFB\x9C\x03\xD9\x7E", "FPucA9l+"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.text, Encoded(c.data));
        EXPECT_EQ(c.data, Decoded(c.text));
    }
}

TEST(CBase64Coder, StringsAreTheirBytesWithoutTheZero)
{
    CBase64Coder coder;
    ASSERT_TRUE(coder.EncodeString("Username:"));
    EXPECT_STREQ("VXNlcm5hbWU6", coder.GetOutput());
    EXPECT_EQ(12u, coder.GetOutputLength());
    EXPECT_EQ(9u, coder.GetInputLength());

    ASSERT_TRUE(coder.DecodeString("VXNlcm5hbWU6"));
    EXPECT_STREQ("Username:", coder.GetOutput());
    EXPECT_EQ(9u, coder.GetOutputLength());
    EXPECT_EQ(12u, coder.GetInputLength());

    // A null string counts as an empty one: the call succeeds and the output is still terminated.
    ASSERT_TRUE(coder.EncodeString(nullptr));
    EXPECT_STREQ("", coder.GetOutput());
    EXPECT_EQ(0u, coder.GetOutputLength());
}

TEST(CBase64Coder, LongInputHasNoLineBreaksAndComesBackWhole)
{
    // The lengths leave remainders of 1, 0, 1, 2 and 0 after division by 3, so each form of
    // padding occurs.
    for (size_t length : {256, 4095, 100000, 100001, 100002}) {
        SCOPED_TRACE(length);
        const std::string data = AllByteValues(length);
        const std::string text = Encoded(data);
        // Groups of three are rounded up: 256 bytes make 86 groups and so 344 characters.
        EXPECT_EQ((length + 2) / 3 * 4, text.size());
        EXPECT_EQ(std::string::npos, text.find_first_of("\r\n"));
        EXPECT_EQ(data, Decoded(text));
    }
}

TEST(CBase64Coder, DecodingSkipsLineBreaksAndOtherCharacters)
{
    const std::string data = AllByteValues(1000);
    const std::string text = Encoded(data);
    EXPECT_EQ(data, Decoded(WithLineBreaks(text, 76, "\r\n")));
    EXPECT_EQ(data, Decoded(WithLineBreaks(text, 76, "\n")));
    // Lines of five cut through the groups of four, so a group has to be carried across the
    // skipped characters.
    EXPECT_EQ(data, Decoded(WithLineBreaks(text, 5, " \t")));
    EXPECT_EQ("fooba", Decoded("Zm9v\r\nYmE=\r\n"));
    // A "=" does not end the decoding; it is skipped wherever it stands, as are bytes above 0x7F.
    EXPECT_EQ("foob", Decoded("=Zm9v=Yg=\x80\xFF"));
}

TEST(CBase64Coder, ALoneCharacterAtTheEndIsNoByte)
{
    CBase64Coder coder;
    // The last "Y" carries six bits, too few for a byte. The call reports FALSE but keeps the
    // "foo" decoded before it.
    EXPECT_FALSE(coder.DecodeString("Zm9vY"));
    EXPECT_EQ("foo", Output(coder));
    EXPECT_FALSE(coder.DecodeString("Z==="));
    EXPECT_EQ("", Output(coder));
}

TEST(CBase64Coder, OutputEndsInAZeroAfterALongerOne)
{
    CBase64Coder coder;
    const std::string data = AllByteValues(6000);
    ASSERT_TRUE(coder.Encode(reinterpret_cast<const BYTE*>(data.data()), (UINT)data.size()));
    ASSERT_TRUE(coder.DecodeString("Zm9vYmFy"));
    EXPECT_STREQ("foobar", coder.GetOutput());
    ASSERT_TRUE(coder.EncodeString("f"));
    EXPECT_STREQ("Zg==", coder.GetOutput());
}

TEST(CBase64Coder, DerivedCodersChangeSingleSteps)
{
    CUrlSafeDecoder coder;
    ASSERT_TRUE(coder.DecodeString("-_8="));
    EXPECT_EQ("\xFB\xFF", Output(coder));
    // "+" and "/" are outside this alphabet.
    ASSERT_TRUE(coder.DecodeString("+/-_"));
    // With "+" and "/" skipped, "-_" remains: twelve bits, of which the first eight make the one
    // byte 0xFB.
    EXPECT_EQ("\xFB", Output(coder));
}

TEST(CBase64Coder, BuffersGrowInStepsOf4096Bytes)
{
    CUrlSafeDecoder coder;
    ASSERT_TRUE(coder.EncodeString("foo"));
    EXPECT_EQ(4096u, coder.GetOutputCapacity());
    // 3072 bytes become exactly 4096 characters; the terminating zero needs one byte more, which
    // takes the buffer to its second step.
    const std::string data = AllByteValues(3072);
    ASSERT_TRUE(coder.Encode(reinterpret_cast<const BYTE*>(data.data()), (UINT)data.size()));
    EXPECT_EQ(4096u, coder.GetOutputLength());
    EXPECT_EQ(8192u, coder.GetOutputCapacity());
    EXPECT_EQ('\0', coder.GetOutput()[4096]);
}
