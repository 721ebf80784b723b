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
    // The prison's status line is as wide as the name plate, one line high: the countdown with its
    // label wraps to a second line.
    "MyCityPrisonPopupLayer: MILabelTTF tag 4601003 ",
    // A resource reward in a mail body is drawn 1.3 times its frame's box; the first one, whose box
    // starts at the body's left edge, reaches past the body's clip.
    "MailDetailPopupLayer: MISprite tag -1: outside its scroll view's clip",
    // The alliance tests' longest name: in the popup's name plate and a gift row's buyer line, one
    // line high, it wraps to a second line at its full font.
    "AlliancePopupLayer: MILabelTTF tag -1 \"The Most Honourable Company of the Northern Marches",
    "AlliancePopupLayer: MILabelTTF tag 1603005 \"From The Most Honourable Company of the Northern Marches",
    // The alliance header's name at its full font wraps in the name plate; the war row's title is
    // 0.98 of its plate wide; the applicant's power starts at the name's edge, under the buttons.
    "AlliancePopupLayer: MILabelTTF tag -1 \"Oak Members(3/201)\": text taller than its box",
    "AlliancePopupLayer: MILabelTTF tag 1605002 ",
    "AlliancePopupLayer: MILabelTTF tag 1602005 ",
    // The alliance list entry's leader box is 1.0 of the entry wide, centred at 0.49; the recruitment
    // line keeps its full font.
    "NoAlliancePopupLayer: MILabelTTF tag -1 \"Leader:",
    "NoAlliancePopupLayer: MILabelTTF tag -1 \"None\": outside its scroll view's clip",
    "NoAlliancePopupLayer: MILabelTTF tag -1 \"Power 100\": text taller than its box",
    // Gear names, effects and craft names at their full fonts wrap in their one-line boxes; the
    // forge's buttons at the art's width reach past the window; the forge result's shine follows its
    // texts.
    "GearPopupLayer: MILabelTTF tag -1 ",
    "GearDetailPopupLayer: MILabelTTF tag -1 ",
    "GearForgePopupLayer: MILabelTTF tag -1 ",
    "GearForgePopupLayer: MISprite tag 1: outside the window",
    "GearForgeResultPopupLayer: MILabelTTF tag -1 \"Lv ",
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
