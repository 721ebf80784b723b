#include "support/KnownScreenFindings.h"

#include <vector>

namespace {

// Each entry is the start of a fault line: "<screen>: <class> tag <tag> ...". A screen's layout
// stands as designed; what overflows with it is listed here until the art or the text is mended.
const std::vector<const char*> kKnownFindings = {
    // The events button sits at the window's left edge, as the city's layout puts it: at the
    // fullest of its pulse its glow reaches past the edge, and over the count beside it.
    "MyCityMainLayer: MISprite tag -1: outside the window at (-",
    "MyCityMainLayer: MILabelTTF tag -1 \"1\": covered by MISprite tag -1",
    // A saved account's label is a row wide from just after the tick and Facebook slots, as the
    // account list lays it out: its box runs past the list's clip on the right.
    "SelectIDLayer: MILabelTTF tag 241010 \"",
};

}  // namespace

bool isKnownScreenFinding(const std::string& fault)
{
    static const std::string kMarker = "screen check: ";
    const std::size_t marked = fault.find(kMarker);
    const std::size_t start = marked == std::string::npos ? 0 : marked + kMarker.size();
    for (const char* known : kKnownFindings) {
        if (fault.compare(start, std::char_traits<char>::length(known), known) == 0) return true;
    }
    return false;
}
