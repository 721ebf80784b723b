#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Binary property lists built byte by byte for tests, apart from the engine's reader. Objects are
// added one at a time and named by their number, so a test may share one object between
// containers, point a container at itself or at a number past the end, and choose the width of
// integers, references and offsets.
class BinaryPropertyListWriter
{
public:
    using Ref = uint64_t;

    // Width 0 takes the smallest the format allows (a negative value always takes 8 bytes);
    // 1, 2, 4, 8 or 16 forces it.
    Ref integer(int64_t value, int width = 0);
    Ref real(double value);
    Ref real32(float value);
    Ref boolean(bool value);
    Ref ascii(const std::string& text);
    Ref utf16(const std::u16string& text);
    Ref data(const std::string& bytes);
    Ref date(double secondsSince2001);
    Ref array(const std::vector<Ref>& items);
    Ref dict(const std::vector<std::pair<Ref, Ref>>& entries);
    // A dictionary whose keys are new ASCII strings.
    Ref dict(const std::vector<std::pair<std::string, Ref>>& entries);
    // An object of exactly these bytes, marker included.
    Ref raw(const std::string& bytes);

    // Changes an added container's references (a dictionary's keys, then its values), for one that
    // holds objects added after it.
    void setRefs(Ref container, const std::vector<Ref>& refs);

    // The whole file with the top object. Reference and offset widths are the smallest that fit
    // unless given.
    std::string finish(Ref top, int refWidth = 0, int offsetWidth = 0) const;

    size_t objectCount() const { return m_objects.size(); }

private:
    struct Object
    {
        std::string head;
        std::vector<Ref> refs;
        // The marker's high nibble, for a container whose references change.
        unsigned kind = 0;
    };
    Ref add(std::string head, std::vector<Ref> refs = {}, unsigned kind = 0);

    std::vector<Object> m_objects;
};

// The trailer's fields, counted back from the end of a finished file.
namespace bplist_trailer {
constexpr size_t kOffsetWidth = 26;
constexpr size_t kRefWidth = 25;
constexpr size_t kObjectCount = 24;
constexpr size_t kTopObject = 16;
constexpr size_t kTableOffset = 8;
}  // namespace bplist_trailer
