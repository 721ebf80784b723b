/*
 * Builds a binary property list in memory. The adding methods append one encoded object to
 * m_objects and return its index, which containers use to refer to it, so items are normally added
 * before their container. finish() then writes the header, the objects, the table of their offsets
 * and the trailer. Widths can be forced, and raw() and setRefs() allow files that the ordinary
 * methods would not produce.
 */
#include "support/BinaryPropertyListWriter.h"

#include <cstring>

namespace {

void putBigEndian(std::string& out, uint64_t value, int width)
{
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

int widthFor(uint64_t largest)
{
    // Gives 1, 2, 4 or 8: 255 fits in one byte, 256 needs two and 65536 four. Stopping at 8 also
    // avoids a shift by 64, which is undefined.
    int width = 1;
    while (width < 8 && (largest >> (width * 8)) != 0) width *= 2;
    return width;
}

// A marker with its count: in the low nibble below 15, else 0xF and an integer object after it.
std::string counted(unsigned kind, uint64_t count)
{
    std::string head;
    // Three of kind 5 give the single byte 53; 200 of them give 5F 10 C8.
    if (count < 15) {
        head += static_cast<char>((kind << 4) | count);
        return head;
    }
    head += static_cast<char>((kind << 4) | 0xF);
    const int width = widthFor(count);
    head += static_cast<char>(0x10 | (width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3));
    putBigEndian(head, count, width);
    return head;
}

// A marker and the number's own bits, big-endian.
template <typename Number>
std::string withBits(const char* marker, Number value)
{
    uint64_t bits = 0;
    if constexpr (sizeof(Number) == 4) {
        // A four-byte number is copied into a variable of its own size, so that its bits land in
        // the low half whatever the machine's byte order.
        uint32_t narrow;
        std::memcpy(&narrow, &value, sizeof(narrow));
        bits = narrow;
    } else {
        std::memcpy(&bits, &value, sizeof(bits));
    }
    std::string head = marker;
    putBigEndian(head, bits, static_cast<int>(sizeof(Number)));
    return head;
}

}  // namespace

BinaryPropertyListWriter::Ref BinaryPropertyListWriter::add(std::string head, std::vector<Ref> refs, unsigned kind)
{
    // The kind is kept so that setRefs() can write the head again.
    m_objects.push_back({std::move(head), std::move(refs), kind});
    return m_objects.size() - 1;
}

BinaryPropertyListWriter::Ref BinaryPropertyListWriter::integer(int64_t value, int width)
{
    // Negative numbers take eight bytes, because the format reads shorter integers as unsigned.
    if (width == 0) width = value < 0 ? 8 : widthFor(static_cast<uint64_t>(value));
    std::string head;
    const int exponent = width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : width == 8 ? 3 : 4;
    head += static_cast<char>(0x10 | exponent);
    if (width == 16) {
        // The upper eight bytes repeat the sign, so -1 becomes sixteen FF bytes; the value itself
        // follows as the lower eight.
        putBigEndian(head, value < 0 ? UINT64_MAX : 0, 8);
        width = 8;
    }
    putBigEndian(head, static_cast<uint64_t>(value), width);
    return add(head);
}

BinaryPropertyListWriter::Ref BinaryPropertyListWriter::real(double value)
{
    return add(withBits("\x23", value));
}

BinaryPropertyListWriter::Ref BinaryPropertyListWriter::real32(float value)
{
    return add(withBits("\x22", value));
}

BinaryPropertyListWriter::Ref BinaryPropertyListWriter::boolean(bool value)
{
    return add(value ? "\x09" : "\x08");
}

BinaryPropertyListWriter::Ref BinaryPropertyListWriter::ascii(const std::string& text)
{
    return add(counted(0x5, text.size()) + text);
}

BinaryPropertyListWriter::Ref BinaryPropertyListWriter::utf16(const std::u16string& text)
{
    // The count is in 16-bit units, not bytes, so a character outside the basic plane counts as
    // two.
    std::string head = counted(0x6, text.size());
    for (const char16_t unit : text) putBigEndian(head, unit, 2);
    return add(head);
}

BinaryPropertyListWriter::Ref BinaryPropertyListWriter::data(const std::string& bytes)
{
    return add(counted(0x4, bytes.size()) + bytes);
}

BinaryPropertyListWriter::Ref BinaryPropertyListWriter::date(double secondsSince2001)
{
    return add(withBits("\x33", secondsSince2001));
}

BinaryPropertyListWriter::Ref BinaryPropertyListWriter::array(const std::vector<Ref>& items)
{
    return add(counted(0xA, items.size()), items, 0xA);
}

BinaryPropertyListWriter::Ref BinaryPropertyListWriter::dict(const std::vector<std::pair<Ref, Ref>>& entries)
{
    std::vector<Ref> refs;
    // The format wants all keys first and then all values in the same order, while the count is
    // that of the pairs.
    for (const auto& entry : entries) refs.push_back(entry.first);
    for (const auto& entry : entries) refs.push_back(entry.second);
    return add(counted(0xD, entries.size()), refs, 0xD);
}

BinaryPropertyListWriter::Ref BinaryPropertyListWriter::dict(
    const std::vector<std::pair<std::string, Ref>>& entries)
{
    std::vector<std::pair<Ref, Ref>> refs;
    // Each key becomes a new string object, even when the same text was added before.
    for (const auto& entry : entries) refs.emplace_back(ascii(entry.first), entry.second);
    return dict(refs);
}

BinaryPropertyListWriter::Ref BinaryPropertyListWriter::raw(const std::string& bytes)
{
    // The bytes are taken as they are, with no marker or count added.
    return add(bytes);
}

void BinaryPropertyListWriter::setRefs(Ref container, const std::vector<Ref>& refs)
{
    // Changing a container after it was made lets it refer to later objects or to itself. For a
    // dictionary the refs are the keys and then the values, so the count is half of them. An
    // unknown index throws.
    Object& object = m_objects.at(container);
    object.head = counted(object.kind, object.kind == 0xD ? refs.size() / 2 : refs.size());
    object.refs = refs;
}

std::string BinaryPropertyListWriter::finish(Ref top, int refWidth, int offsetWidth) const
{
    // The largest index decides: 256 objects still fit one-byte refs, 257 need two.
    if (refWidth == 0) refWidth = widthFor(m_objects.empty() ? 0 : m_objects.size() - 1);
    std::string file = "bplist00";
    std::vector<uint64_t> offsets;
    for (const Object& object : m_objects) {
        // Offsets count from the start of the file, so the first object is at 8, just after the
        // header.
        offsets.push_back(file.size());
        file += object.head;
        for (const Ref ref : object.refs) putBigEndian(file, ref, refWidth);
    }
    const uint64_t tableOffset = file.size();
    // The table lies behind the objects, so a width that holds its offset holds theirs too. A
    // smaller forced width drops the high bytes.
    if (offsetWidth == 0) offsetWidth = widthFor(tableOffset);
    for (const uint64_t offset : offsets) putBigEndian(file, offset, offsetWidth);

    // The trailer is 32 bytes: six zeros, the two widths, then the object count, the top object
    // and the table's offset in eight bytes each.
    file.append(6, '\0');
    file += static_cast<char>(offsetWidth);
    file += static_cast<char>(refWidth);
    putBigEndian(file, m_objects.size(), 8);
    putBigEndian(file, top, 8);
    putBigEndian(file, tableOffset, 8);
    return file;
}
