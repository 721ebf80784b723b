#pragma once

#include "core/math/CCGeometry.h"
#include "screens/social/MailBodySprite.h"

class CCArray;
class MailReconResult;

// The body of a scouting report: a title with the scouted player and place, then four sections
// under banners (resources, defending troops, traps, reinforcements). Every section is drawn even
// when empty. Grows downward, keeping the title at the top, when its content does not fit.
class MailReconResultSprite : public MailBodySprite<MailReconResult>
{
public:
    MailReconResultSprite() = default;
    ~MailReconResultSprite() override;

    // Sized and placed by a rectangle of fractions of the parent but not added to it: the caller
    // adds it (as a scroll view's container). The font is a fraction of the initial height.
    // Autoreleased. The mail's detail was read whole, so it holds the report and its target.
    static MailReconResultSprite* create(MailReconResult* mail, const CCRect& rect, float fontFraction,
                                         CCNode* parent);

    virtual bool init();

    float getInitialHeight() const { return m_initialHeight; }

private:
    // The banner of a section centred at y.
    void addBanner(float y, const char* text);
    // Banner, size line and cells of a troop section under a banner at y; returns the centre of
    // its last row (or of the first row it would have had).
    float addTroopSection(float y, const char* text, CCArray* units, bool showOwner);

    float m_initialHeight = 0;
};
