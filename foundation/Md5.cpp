/*
 * Computes the digest of a message handed over in pieces. MD5Init sets the starting state,
 * MD5Update runs each full 64-byte block through Transform and keeps the remainder in the context,
 * and MD5Final pads, appends the bit length and writes out the state. MD5Final also wipes the
 * context, so the next message needs MD5Init again.
 */
#include "foundation/Md5.h"

#include <cstring>

namespace {

// floor(abs(sin(i + 1)) * 2^32)
const UINT32 SINES[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Rotation of each step, four per round.
const int SHIFTS[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

UINT32 RotateLeft(UINT32 x, int n)
{
    return (x << n) | (x >> (32 - n));
}

void Transform(UINT32 state[4], const BYTE block[64])
{
    UINT32 words[16];
    // Built by shifts, low byte first, so neither the host's byte order nor the block's alignment
    // matters.
    for (int i = 0; i < 16; ++i)
        words[i] = (UINT32)block[i * 4] | ((UINT32)block[i * 4 + 1] << 8) | ((UINT32)block[i * 4 + 2] << 16) |
                   ((UINT32)block[i * 4 + 3] << 24);
    UINT32 a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        const int round = i / 16;
        UINT32 f;
        int word;
        switch (round) {
        case 0:
            f = (b & c) | (~b & d);
            word = i;
            break;
        case 1:
            f = (b & d) | (c & ~d);
            // Each round reads all 16 words in another order; here i = 16, 17, 18, 19 gives words
            // 1, 6, 11, 0.
            word = (1 + 5 * i) % 16;
            break;
        case 2:
            f = b ^ c ^ d;
            word = (5 + 3 * i) % 16;
            break;
        default:
            f = c ^ (b | ~d);
            word = (7 * i) % 16;
            break;
        }
        const UINT32 next = b + RotateLeft(a + f + SINES[i] + words[word], SHIFTS[round][i % 4]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    // Clears the copy of the message from the stack; a plain memset could be optimised away.
    SecureZeroMemory(words, sizeof(words));
}

void StoreLittleEndian(BYTE* out, const UINT32* words, int count)
{
    for (int i = 0; i < count; ++i) {
        out[i * 4] = (BYTE)words[i];
        out[i * 4 + 1] = (BYTE)(words[i] >> 8);
        out[i * 4 + 2] = (BYTE)(words[i] >> 16);
        out[i * 4 + 3] = (BYTE)(words[i] >> 24);
    }
}

}  // namespace

void MD5Init(MD5_CTX* context)
{
    context->state[0] = 0x67452301;
    context->state[1] = 0xefcdab89;
    context->state[2] = 0x98badcfe;
    context->state[3] = 0x10325476;
    context->count[0] = context->count[1] = 0;
    memset(context->buffer, 0, sizeof(context->buffer));
}

void MD5Update(MD5_CTX* context, const BYTE* input, UINT inputLen)
{
    UINT index = (context->count[0] >> 3) & 0x3F;
    const UINT32 bits = (UINT32)inputLen << 3;
    context->count[0] += bits;
    // An unsigned sum smaller than what was added has wrapped, so one is carried into the high
    // word.
    if (context->count[0] < bits)
        ++context->count[1];
    // The three top bits that the shift by 3 pushed out of the low word.
    context->count[1] += (UINT32)inputLen >> 29;

    UINT i = 0;
    const UINT partLen = 64 - index;
    if (inputLen >= partLen) {
        memcpy(&context->buffer[index], input, partLen);
        Transform(context->state, context->buffer);
        // i never exceeds inputLen here, so the unsigned difference cannot wrap.
        for (i = partLen; inputLen - i >= 64; i += 64)
            Transform(context->state, &input[i]);
        index = 0;
    }
    if (inputLen > i)
        memcpy(&context->buffer[index], &input[i], inputLen - i);
}

void MD5Final(BYTE digest[16], MD5_CTX* context)
{
    static const BYTE padding[64] = {0x80};
    BYTE bits[8];
    // Saved before padding, because MD5Update counts the padding bytes as well.
    StoreLittleEndian(bits, context->count, 2);
    const UINT index = (context->count[0] >> 3) & 0x3F;
    // Pads to 56 bytes within a block, leaving 8 for the length: index 3 adds 53 bytes, while
    // index 60 adds 60 and runs into another block. At least the 0x80 byte is added, at most 64.
    MD5Update(context, padding, index < 56 ? 56 - index : 120 - index);
    MD5Update(context, bits, 8);
    StoreLittleEndian(digest, context->state, 4);
    SecureZeroMemory(context, sizeof(*context));
}
