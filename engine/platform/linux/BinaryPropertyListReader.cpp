/*
 * Reads a binary property list into a PropertyList tree. The trailer at the end of the data is
 * read first: it gives the widths of offsets and references, the object count and the place of the
 * offset table, and the later steps rely on them. readObject then starts at the top object, finds
 * each object through the table and recurses through readContainer. A shared budget limits memory,
 * m_open and the depth limit the nesting, and the first malformed object fails the whole parse.
 */
#include "platform/linux/BinaryPropertyListReader.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/linux/PropertyList.h"

namespace {

constexpr char kMagic[] = "bplist00";
constexpr size_t kHeaderSize = 8;
constexpr size_t kTrailerSize = 32;
// What the values read may take in memory, at most: a sprite sheet shares its key strings and
// small values among all its frames, so one byte of references may stand for a few hundred
// bytes of values; a file that needs more is refused.
constexpr size_t kFixedBudget = 4u << 20;
constexpr size_t kBudgetPerByte = 256;

// Object markers: the high nibble is the kind, the low nibble a size or count.
enum Marker : unsigned
{
    kSimple = 0x0,
    kInteger = 0x1,
    kReal = 0x2,
    kDate = 0x3,
    kData = 0x4,
    kAscii = 0x5,
    kUtf16 = 0x6,
    kArray = 0xA,
    kDictionary = 0xD,
};
constexpr unsigned kFalse = 0x08;
constexpr unsigned kTrue = 0x09;

// Example: 0x20AC takes the three-byte branch and gives E2 82 AC. Lone surrogates have to be
// refused by the caller, as this would encode them.
void appendUtf8(std::string& text, uint32_t code)
{
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Data reaches the values as the Base64 text an XML file holds.
std::string base64(const unsigned char* bytes, size_t size)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((size + 2) / 3 * 4);
    // Three bytes make four letters; missing bytes count as zero, and a letter made of nothing
    // else becomes '='. A lone 0x4D gives "TQ==".
    for (size_t i = 0; i < size; i += 3) {
        const uint32_t group = (uint32_t{bytes[i]} << 16) | (i + 1 < size ? uint32_t{bytes[i + 1]} << 8 : 0) |
                               (i + 2 < size ? uint32_t{bytes[i + 2]} : 0);
        text += kAlphabet[(group >> 18) & 0x3F];
        text += kAlphabet[(group >> 12) & 0x3F];
        text += i + 1 < size ? kAlphabet[(group >> 6) & 0x3F] : '=';
        text += i + 2 < size ? kAlphabet[group & 0x3F] : '=';
    }
    return text;
}

double realFromBits(uint64_t bits, size_t size)
{
    if (size == 4) {
        float single;
        const auto narrow = static_cast<uint32_t>(bits);
        std::memcpy(&single, &narrow, sizeof(single));
        // Through its shortest text, so 0.1f reads as 0.1 just like the XML twin's "0.1".
        char buffer[32];
        const auto written = std::to_chars(buffer, buffer + sizeof(buffer), single);
        // Plain widening is the fallback; it would give 0.10000000149011612 for 0.1f.
        double value = single;
        if (written.ec == std::errc()) std::from_chars(buffer, written.ptr, value);
        return value;
    }
    double value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// Seconds since 2001-01-01 00:00:00 UTC as the XML form's "YYYY-MM-DDTHH:MM:SSZ"; false outside
// the years 1 to 9999, which that form cannot hold.
bool dateText(double seconds, std::string& text)
{
    constexpr double kFirst = -63113904000.0;  // 0001-01-01
    constexpr double kEnd = 252423993600.0;    // 10000-01-01
    // Negated so that NaN fails as well, before the cast to an integer, which would be undefined
    // for it.
    if (!(seconds >= kFirst && seconds < kEnd)) return false;
    const auto whole = static_cast<int64_t>(std::floor(seconds));
    // Rounds down for times before 2001 too: -1 gives day -1 and second 86399, so 23:59:59 of the
    // day before.
    const int64_t days = (whole - (whole % 86400 + 86400) % 86400) / 86400;
    const int64_t secondOfDay = whole - days * 86400;

    // Civil date from a day count, counted here from 0000-03-01.
    const int64_t shifted = days + 730791;  // 2001-01-01 is day 730791 after 0000-03-01
    // The range check keeps shifted at 306 or more, so these divisions round down. An era is 400
    // years, or 146097 days. For 2001-01-01, era is 5 and dayOfEra 306.
    const int64_t era = shifted / 146097;
    const int64_t dayOfEra = shifted - era * 146097;
    // Takes out the leap days first: day 1460, the first 29 February, gives (1460 - 1) / 365 = 3,
    // not 4.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Counted from March, five months in a row have 153 days, which the formula spreads as 31 and
    // 30. Day 306 gives 1532 / 153 = 10, so day 306 - 306 + 1 = 1 and month 1.
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    // The counted year starts in March, so January and February belong to the next calendar year.
    const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

    char buffer[128];
    std::snprintf(buffer, sizeof(buffer), "%04lld-%02lld-%02lldT%02lld:%02lld:%02lldZ",
                  static_cast<long long>(year), static_cast<long long>(month), static_cast<long long>(day),
                  static_cast<long long>(secondOfDay / 3600), static_cast<long long>(secondOfDay / 60 % 60),
                  static_cast<long long>(secondOfDay % 60));
    text = buffer;
    return true;
}

}  // namespace

bool BinaryPropertyListReader::hasMagic(const char* data, size_t length)
{
    return data && length >= kHeaderSize && std::memcmp(data, kMagic, kHeaderSize) == 0;
}

// On failure out may hold part of the tree, so it is of use only after true.
bool BinaryPropertyListReader::parse(const char* data, size_t length, PropertyList& out)
{
    if (!hasMagic(data, length)) return false;
    BinaryPropertyListReader reader(reinterpret_cast<const unsigned char*>(data), length);
    return reader.readTrailer() && reader.readObject(reader.m_topObject, 0, out);
}

// The budget stops at SIZE_MAX instead of wrapping round. A 1000-byte file gets 4194304 + 256000 =
// 4450304 bytes.
BinaryPropertyListReader::BinaryPropertyListReader(const unsigned char* data, size_t length)
    : m_data(data),
      m_length(length),
      m_budget(length > (SIZE_MAX - kFixedBudget) / kBudgetPerByte ? SIZE_MAX
                                                                    : kFixedBudget + length * kBudgetPerByte)
{
}

bool BinaryPropertyListReader::readTrailer()
{
    // The header, at least one object, one offset and the trailer.
    if (m_length < kHeaderSize + 2 + kTrailerSize) return false;
    const size_t trailer = m_length - kTrailerSize;
    m_offsetSize = m_data[trailer + 6];
    m_refSize = m_data[trailer + 7];
    if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8) return false;

    uint64_t tableOffset = 0;
    // These three reads stay inside the trailer and cannot fail, so their results are not tested.
    readBigEndian(trailer + 8, 8, m_length, m_objectCount);
    readBigEndian(trailer + 16, 8, m_length, m_topObject);
    readBigEndian(trailer + 24, 8, m_length, tableOffset);
    if (tableOffset <= kHeaderSize || tableOffset >= trailer) return false;
    // The count is checked by division, so no product can overflow.
    if (m_objectCount == 0 || m_objectCount > (trailer - tableOffset) / m_offsetSize) return false;
    if (m_topObject >= m_objectCount) return false;

    // The offset table begins where the objects end, so this is both the limit for object reads
    // and the start of the table.
    m_objectsEnd = static_cast<size_t>(tableOffset);
    m_open.assign(static_cast<size_t>(m_objectCount), false);
    return true;
}

bool BinaryPropertyListReader::readBigEndian(size_t at, size_t size, size_t end, uint64_t& value) const
{
    // Testing at first keeps end - at from wrapping. On failure value is left as it was.
    if (at > end || size > end - at) return false;
    value = 0;
    for (size_t i = 0; i < size; ++i) value = (value << 8) | m_data[at + i];
    return true;
}

bool BinaryPropertyListReader::objectOffset(uint64_t ref, size_t& offset) const
{
    if (ref >= m_objectCount) return false;
    uint64_t value = 0;
    if (!readBigEndian(m_objectsEnd + static_cast<size_t>(ref) * m_offsetSize, m_offsetSize,
                       m_length - kTrailerSize, value))
        return false;
    // An offset into the header, the table or the trailer is refused, so callers can read the
    // marker byte without another check.
    if (value < kHeaderSize || value >= m_objectsEnd) return false;
    offset = static_cast<size_t>(value);
    return true;
}

bool BinaryPropertyListReader::readCount(unsigned nibble, size_t& at, uint64_t& count) const
{
    if (nibble != 0xF) {
        // A short count is not measured against the bytes left; the callers do that for their own
        // element size.
        count = nibble;
        return true;
    }
    // An integer object of 1, 2, 4 or 8 bytes follows the marker.
    if (at >= m_objectsEnd) return false;
    const unsigned marker = m_data[at];
    if (marker >> 4 != kInteger || (marker & 0xF) > 3) return false;
    const size_t size = size_t{1} << (marker & 0xF);
    // Example: an array of 20 starts with the bytes AF 10 14; at is on the 10, size is 1, count
    // becomes 20 and at moves on by 2.
    if (!readBigEndian(at + 1, size, m_objectsEnd, count)) return false;
    at += 1 + size;
    // No count may claim more than the bytes left, whatever its elements' size.
    return count <= m_objectsEnd - at;
}

bool BinaryPropertyListReader::charge(size_t bytes)
{
    // Nothing is ever given back, not even for a value that a repeated key replaces.
    if (bytes > m_budget) return false;
    m_budget -= bytes;
    return true;
}

bool BinaryPropertyListReader::readObject(uint64_t ref, int depth, PropertyList& out)
{
    size_t at = 0;
    // Charged for each reference, not once per object, since a shared object is built anew each
    // time it is referred to. Nested shared arrays can thus multiply only until the budget runs
    // out.
    if (!objectOffset(ref, at) || !charge(sizeof(PropertyList))) return false;
    const unsigned marker = m_data[at++];
    const unsigned nibble = marker & 0xF;
    uint64_t bits = 0;

    switch (marker >> 4) {
        case kSimple:
            if (marker != kFalse && marker != kTrue) return false;
            out = PropertyList::makeBoolean(marker == kTrue);
            return true;
        case kInteger: {
            // 1, 2 and 4 bytes are unsigned, 8 bytes signed; 16 bytes only when the value fits 8.
            if (nibble > 4) return false;
            const size_t size = size_t{1} << nibble;
            out = PropertyList(PropertyList::Kind::Integer);
            if (size == 16) {
                uint64_t high = 0;
                if (!readBigEndian(at, 8, m_objectsEnd, high) || !readBigEndian(at + 8, 8, m_objectsEnd, bits))
                    return false;
                // The high half must repeat the sign of the low half: -1 has all bits set in both,
                // while 2^63 has a zero high half over a set top bit and is refused.
                const bool negative = bits >> 63;
                if (high != (negative ? UINT64_MAX : 0)) return false;
            } else if (!readBigEndian(at, size, m_objectsEnd, bits)) {
                return false;
            }
            out.integer = static_cast<long long>(bits);
            return true;
        }
        case kReal: {
            if (nibble != 2 && nibble != 3) return false;
            const size_t size = size_t{1} << nibble;
            if (!readBigEndian(at, size, m_objectsEnd, bits)) return false;
            out = PropertyList(PropertyList::Kind::Real);
            out.real = realFromBits(bits, size);
            return true;
        }
        case kDate: {
            if (nibble != 3 || !readBigEndian(at, 8, m_objectsEnd, bits)) return false;
            out = PropertyList(PropertyList::Kind::Date);
            return dateText(realFromBits(bits, 8), out.text) && charge(out.text.size());
        }
        case kData: {
            uint64_t size = 0;
            if (!readCount(nibble, at, size) || size > m_objectsEnd - at) return false;
            out = PropertyList(PropertyList::Kind::Data);
            // At least the length of the Base64 text, charged before it is built: 4 bytes make 8
            // letters, and 4 / 3 * 4 + 4 is 8.
            if (!charge(static_cast<size_t>(size) / 3 * 4 + 4)) return false;
            out.text = base64(m_data + at, static_cast<size_t>(size));
            return true;
        }
        case kAscii:
        case kUtf16:
            out = PropertyList(PropertyList::Kind::String);
            return readString(marker, at, out.text);
        case kArray:
        case kDictionary: {
            // m_open marks the containers now being read, so one that contains itself is refused
            // instead of recursing; kMaxDepth bounds the rest.
            if (depth >= kMaxDepth || m_open[static_cast<size_t>(ref)]) return false;
            m_open[static_cast<size_t>(ref)] = true;
            const bool ok = readContainer(marker, at, depth + 1, out);
            // Cleared again, because the same container may be used in several places.
            m_open[static_cast<size_t>(ref)] = false;
            return ok;
        }
        default:
            return false;
    }
}

bool BinaryPropertyListReader::readString(unsigned marker, size_t at, std::string& text)
{
    uint64_t count = 0;
    if (!readCount(marker & 0xF, at, count)) return false;
    const size_t units = static_cast<size_t>(count);

    if (marker >> 4 == kAscii) {
        if (units > m_objectsEnd - at || !charge(units)) return false;
        text.assign(reinterpret_cast<const char*>(m_data + at), units);
        // No NUL either: the engine's strings and keys end at one, and XML cannot hold it.
        for (const char c : text) {
            if (c == '\0' || static_cast<unsigned char>(c) >= 0x80) return false;
        }
        return true;
    }

    // UTF-16, big-endian; surrogates must pair up, as UTF-8 has no form for a lone one.
    if (units > (m_objectsEnd - at) / 2 || !charge(units * 3)) return false;
    text.clear();
    text.reserve(units * 3);
    for (size_t i = 0; i < units; ++i) {
        uint32_t code = (uint32_t{m_data[at + 2 * i]} << 8) | m_data[at + 2 * i + 1];
        if (code >= 0xDC00 && code <= 0xDFFF) return false;
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (i + 1 == units) return false;
            const uint32_t low = (uint32_t{m_data[at + 2 * i + 2]} << 8) | m_data[at + 2 * i + 3];
            if (low < 0xDC00 || low > 0xDFFF) return false;
            // Example: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step of i
            // skips the low half.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            ++i;
        }
        appendUtf8(text, code);
    }
    return text.find('\0') == std::string::npos;
}

bool BinaryPropertyListReader::readContainer(unsigned marker, size_t at, int depth, PropertyList& out)
{
    uint64_t count = 0;
    if (!readCount(marker & 0xF, at, count)) return false;
    const bool dictionary = marker >> 4 == kDictionary;
    // Keys and then values for a dictionary; elements for an array.
    const uint64_t refs = dictionary ? count * 2 : count;
    // Covers every reference of the container, so the reads of references in the loop cannot fail
    // and are not tested. count * 2 cannot overflow, as readCount has limited count.
    if (refs > (m_objectsEnd - at) / m_refSize) return false;

    out = PropertyList(dictionary ? PropertyList::Kind::Dictionary : PropertyList::Kind::Array);
    const auto size = static_cast<size_t>(count);
    for (size_t i = 0; i < size; ++i) {
        std::string key;
        if (dictionary) {
            uint64_t keyRef = 0;
            size_t keyAt = 0;
            readBigEndian(at + i * m_refSize, m_refSize, m_objectsEnd, keyRef);
            // Keys are read here and not by readObject, so one that is not a string is refused and
            // no PropertyList is charged for it.
            if (!objectOffset(keyRef, keyAt)) return false;
            const unsigned keyKind = m_data[keyAt] >> 4;
            if (keyKind != kAscii && keyKind != kUtf16) return false;
            if (!charge(sizeof(std::string)) || !readString(m_data[keyAt], keyAt + 1, key)) return false;
        }
        uint64_t valueRef = 0;
        // With 3 pairs and 1-byte references, the key references are bytes 0 to 2 from at and the
        // value references bytes 3 to 5.
        readBigEndian(at + (dictionary ? size + i : i) * m_refSize, m_refSize, m_objectsEnd, valueRef);
        PropertyList value;
        if (!readObject(valueRef, depth, value)) return false;
        // A repeated key replaces the earlier value in its place, as in the XML reader.
        if (dictionary)
            out.set(key, std::move(value));
        else
            out.items.push_back(std::move(value));
    }
    return true;
}
