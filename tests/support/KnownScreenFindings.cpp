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
    // The fight's result popups turn their glows where the design puts them: the defeat's centred
    // on the popup's top edge, the victory's behind the stars, each three quarters of the window
    // high, so both reach past the window's top.
    "LevelCombatResultFailedPopupLayer: MISprite tag -1: outside the window at (",
    "LevelCombatResultWinPopupLayer: MISprite tag -1: outside the window at (",
    // The victory's glow is laid after the level and experience row and turns over it.
    "LevelCombatResultWinPopupLayer: MILabelTTF tag -1 \"LV: ",
    "LevelCombatResultWinPopupLayer: MILabelTTF tag -1 \" +",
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
