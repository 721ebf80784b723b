#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class PropertyList;

// Reads the binary property-list format ("bplist00": a header, the objects, a table of their
// offsets and a trailer) into the same values the XML reader gives, so a file loads alike in
// either form. Every offset, reference and count is checked against the file before use: a
// damaged or hostile file is refused, never read past its end.
class BinaryPropertyListReader
{
public:
    // Whether the bytes begin with the binary format's magic.
    static bool hasMagic(const char* data, size_t length);
    // False when the bytes are not a well-formed binary property list (the result is then undefined).
    static bool parse(const char* data, size_t length, PropertyList& out);

    // Containers nest at most this deep, as deep as the XML reader takes them (it stops at 100
    // nested elements), so whatever is read can be written back as XML and read again.
    static constexpr int kMaxDepth = 96;

private:
    BinaryPropertyListReader(const unsigned char* data, size_t length);

    bool readTrailer();
    bool readObject(uint64_t ref, int depth, PropertyList& out);
    bool readContainer(unsigned marker, size_t at, int depth, PropertyList& out);
    bool readString(unsigned marker, size_t at, std::string& text);
    // The start of an object, from the offset table.
    bool objectOffset(uint64_t ref, size_t& offset) const;
    // The element count of a marker: its low nibble, or the integer after it when that is 0xF.
    bool readCount(unsigned nibble, size_t& at, uint64_t& count) const;
    bool readBigEndian(size_t at, size_t size, size_t end, uint64_t& value) const;
    // Takes the cost of one more value from the budget; false once it is spent.
    bool charge(size_t bytes);

    const unsigned char* m_data;
    size_t m_length;
    size_t m_offsetSize = 0;
    size_t m_refSize = 0;
    uint64_t m_objectCount = 0;
    uint64_t m_topObject = 0;
    // Objects lie between the header and the offset table.
    size_t m_objectsEnd = 0;
    // Objects being read, to refuse a container that holds itself.
    std::vector<bool> m_open;
    // What the values read so far may cost in memory: shared objects are read once per use, and
    // a few bytes could otherwise stand for an exponential tree.
    size_t m_budget = 0;
};
