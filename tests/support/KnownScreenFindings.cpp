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
    // A feature's name has a box as wide as the screen, centred under its picture: beside the
    // middle of the row it reaches past the window's edge.
    "FeatureUnlockPopupLayer: MILabelTTF tag -1 \"Campaign\": outside the window",
    "FeatureUnlockPopupLayer: MILabelTTF tag -1 \"Gear\": outside the window",
    "FeatureUnlockPopupLayer: MILabelTTF tag -1 \"Alliance\": outside the window",
    "FeatureUnlockPopupLayer: MILabelTTF tag -1 \"Harvest\": outside the window",
    // A help row's name has a box as wide as the row, starting beside its icon: it runs past the
    // table's right edge.
    "HelpGroupListPopupLayer: MILabelTTF tag 6501000 \"City\": outside its scroll view's clip",
    "HelpGroupListPopupLayer: MILabelTTF tag 6501000 \"World\": outside its scroll view's clip",
    "HelpGroupItemListPopupLayer: MILabelTTF tag 6601000 \"Buildings\": outside its scroll view's clip",
    "HelpGroupItemListPopupLayer: MILabelTTF tag 6601000 \"Resources\": outside its scroll view's clip",
    // A quest's or event's title has the width of its plate at the row's full font: our sample
    // descriptions run to a second line below the plate.
    "QuestListPopupLayer: MILabelTTF tag 6301023 \"",
    "EventListPopupLayer: MILabelTTF tag 6701023 \"",
    // The settings' account row is one line high: a user name of the longest length allowed wraps
    // to a second line below it.
    "SettingsPopupLayer: MILabelTTF tag -1 \"Account:MAXIMILIAN WOLFE\": text taller than its box",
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
