#include "scene/labels/ccUTF8.h"

#include <cstring>

namespace {

constexpr unsigned short kInvalidUnit = 0xFFFF;

// Bytes a character takes, from its first byte; stray continuation bytes and 0xFE, 0xFF take one.
int sequenceLength(unsigned char lead)
{
    if (lead < 0xC0) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    if (lead < 0xF8) return 4;
    if (lead < 0xFC) return 5;
    if (lead < 0xFE) return 6;
    return 1;
}

// One past the last byte of the text: its first 0 byte, or maxBytes when that comes first.
const unsigned char* textEnd(const char* text, int maxBytes)
{
    const size_t length = maxBytes < 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(maxBytes));
    return reinterpret_cast<const unsigned char*>(text) + length;
}

// Decodes the character at p (p < end) and moves p to the next one. The next character starts
// where the first byte says, whatever the bytes between hold; a sequence cut by the end of the
// text is malformed and ends it.
unsigned short decodeNext(const unsigned char*& p, const unsigned char* end)
{
    const unsigned char lead = *p;
    const int length = sequenceLength(lead);
    if (end - p < length) {
        p = end;
        return kInvalidUnit;
    }

    const unsigned char* bytes = p;
    p += length;
    if (lead < 0x80) return lead;
    if (length == 1) return kInvalidUnit;

    static constexpr unsigned char kLeadMask[] = {0, 0, 0x1F, 0x0F, 0x07, 0x03, 0x01};
    unsigned long value = lead & kLeadMask[length];
    for (int i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80) return kInvalidUnit;
        value = (value << 6) | (bytes[i] & 0x3Fu);
    }
    const auto unit = static_cast<unsigned short>(value & 0xFFFF);
    // U+10000 and overlong forms of U+0000 would end the 16-bit string early.
    return unit == 0 ? kInvalidUnit : unit;
}

}  // namespace

int cc_wcslen(const unsigned short* str)
{
    if (str == nullptr) return 0;
    int length = 0;
    while (str[length] != 0) ++length;
    return length;
}

int cc_utf8_strlen(const char* p, int maxBytes)
{
    if (p == nullptr) return 0;
    const unsigned char* cursor = reinterpret_cast<const unsigned char*>(p);
    const unsigned char* end = textEnd(p, maxBytes);
    int count = 0;
    while (cursor < end) {
        decodeNext(cursor, end);
        ++count;
    }
    return count;
}

unsigned short* cc_utf8_to_utf16(const char* str, int maxBytes, int* rUtf16Size)
{
    const int count = cc_utf8_strlen(str, maxBytes);
    if (rUtf16Size != nullptr) *rUtf16Size = count;

    auto* units = new unsigned short[static_cast<size_t>(count) + 1];
    units[count] = 0;
    if (count == 0) return units;

    const unsigned char* cursor = reinterpret_cast<const unsigned char*>(str);
    const unsigned char* end = textEnd(str, maxBytes);
    for (int i = 0; i < count; ++i) units[i] = decodeNext(cursor, end);
    return units;
}

bool isspace_unicode(unsigned short ch)
{
    return (ch >= 9 && ch <= 13) || ch == 32 || ch == 133 || ch == 160 || ch == 5760 ||
           (ch >= 8192 && ch <= 8202) || ch == 8232 || ch == 8233 || ch == 8239 || ch == 8287 || ch == 12288;
}

std::vector<unsigned short> cc_utf16_vec_from_utf16_str(const unsigned short* str)
{
    if (str == nullptr) return {};
    return std::vector<unsigned short>(str, str + cc_wcslen(str));
}

int cc_utf8_find_last_not_char(const std::vector<unsigned short>& str, unsigned short c)
{
    for (int i = static_cast<int>(str.size()) - 1; i >= 0; --i) {
        if (str[static_cast<size_t>(i)] != c) return i;
    }
    return -1;
}

void cc_utf8_trim_ws(std::vector<unsigned short>* str)
{
    if (str == nullptr) return;
    size_t keep = str->size();
    while (keep > 0 && isspace_unicode((*str)[keep - 1])) --keep;
    str->erase(str->begin() + static_cast<std::ptrdiff_t>(keep), str->end());
}
