/*
 * Turns Base64 text into bytes by means of a 256-entry digit table. decodeBase64Into() gathers
 * four 6-bit digits into 24 bits, writes them as three bytes and settles a short last group when
 * padding ends the input. base64Decode() sizes the buffer, runs the decoder and passes the buffer
 * on only if bytes came out without an error.
 */
#include "core/base64.h"

#include <climits>
#include <cstddef>
#include <new>

namespace {

// 6-bit value of each Base64 digit, -1 for every other byte.
struct DigitTable
{
    signed char value[256];

    constexpr DigitTable() : value()
    {
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 256; ++i) value[i] = -1;
        for (int i = 0; i < 64; ++i)
            value[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
    }
};

constexpr DigitTable kDigits;

}  // namespace

int decodeBase64Into(const unsigned char* in, unsigned int inLength, unsigned char* out,
                     unsigned int* outLength)
{
    unsigned int accumulator = 0;
    int pending = 0;
    unsigned int written = 0;
    int errors = 0;
    bool padded = false;

    for (unsigned int i = 0; i < inLength; ++i) {
        const unsigned char c = in[i];
        if (c == '=') {
            padded = true;
            break;
        }
        const int digit = kDigits.value[c];
        if (digit < 0) continue;
        accumulator |= static_cast<unsigned int>(digit);
        if (++pending == 4) {
            // For "TWFu" the digits 19, 22, 5 and 46 make 0x4D616E, written as 4D, 61 and 6E,
            // which is "Man".
            out[written++] = static_cast<unsigned char>(accumulator >> 16);
            out[written++] = static_cast<unsigned char>(accumulator >> 8);
            out[written++] = static_cast<unsigned char>(accumulator);
            accumulator = 0;
            pending = 0;
        } else {
            accumulator <<= 6;
        }
    }

    if (padded) {
        switch (pending) {
            case 3:
                // The shift after the third digit already left the bits in their full-group
                // position, so the same shifts apply: "TWE=" gives "Ma".
                out[written++] = static_cast<unsigned char>(accumulator >> 16);
                out[written++] = static_cast<unsigned char>(accumulator >> 8);
                break;
            case 2:
                // Two digits and their two shifts fill 18 bits, of which the top 8 are the byte:
                // "TQ==" gives 78848 >> 10 = 77, "M".
                out[written++] = static_cast<unsigned char>(accumulator >> 10);
                break;
            case 1:
                // A single digit holds 6 bits, too few for a byte.
                ++errors;
                break;
            default:
                break;
        }
    }
    // Without "=" a short last group is dropped silently.

    *outLength = written;
    return errors;
}

int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out)
{
    *out = nullptr;
    // Integer arithmetic: a float loses precision on long input and would size the buffer short.
    const size_t capacity = static_cast<size_t>(inLength) * 3 / 4 + 1;
    // The length is returned as an int, so larger buffers are refused up front.
    if (capacity > static_cast<size_t>(INT_MAX)) return 0;

    unsigned char* buffer = new (std::nothrow) unsigned char[capacity];
    if (!buffer) return 0;

    unsigned int length = 0;
    // 0 reads as failure, so an empty result hands nothing out either.
    if (decodeBase64Into(in, inLength, buffer, &length) != 0 || length == 0) {
        delete[] buffer;
        return 0;
    }
    *out = buffer;
    return static_cast<int>(length);
}
