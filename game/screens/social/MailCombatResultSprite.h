#pragma once

#include <string>

#include "core/math/CCGeometry.h"
#include "screens/social/MailBodySprite.h"

class CombatArmyResult;
class MailCombatResult;

// The body of a battle report: the outcome told from the reader's side, the spoils the reader's
// side took, and the two sides compared in columns (portrait, name, city, troop and trap counts,
// bonuses in force). Grows downward, keeping the sentence at the top, when it does not fit.
class MailCombatResultSprite : public MailBodySprite<MailCombatResult>
{
public:
    ~MailCombatResultSprite() override;

    // Sized and placed by a rectangle of fractions of the parent but not added to it; the font is
    // a fraction of the initial height. The result flag is 1 when the reader's side won.
    // Autoreleased. The mail's detail was read whole (the detail opens only then), so it holds the
    // battle with both sides and their players; the same holds for the static helpers below.
    static MailCombatResultSprite* create(MailCombatResult* mail, int resultFlag, const CCRect& rect,
                                          float fontFraction, CCNode* parent);

    virtual bool init();

    // The outcome sentence of the mail as the reader sees it, and whether it is the lose-all one
    // (an attack that lost every troop).
    static std::string sentenceOf(MailCombatResult* mail, int resultFlag, bool* loseAll = nullptr);
    // A bonus in per mille as its line: one decimal either way, a sign always.
    static std::string bonusLine(const char* name, int perMille);
    // Whether the reader's own (left) or the other (right) portrait carries the captured stamp.
    static bool stampsOwnSide(MailCombatResult* mail, int resultFlag);
    static bool stampsOtherSide(MailCombatResult* mail, int resultFlag);

private:
    // One column at x from the top edge; returns its bottom.
    float addColumn(CombatArmyResult* side, float x, float top, bool stamped);
    float addLine(const std::string& text, float x, float top);

    int m_resultFlag = 0;
};
