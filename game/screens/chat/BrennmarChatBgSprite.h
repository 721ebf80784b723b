#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"

class CCString;
class MILabelTTF;

// The strip of the chat line: the latest kingdom and alliance texts scroll through it in turn,
// from its right edge out of its left edge, drawn only inside the strip.
class BrennmarChatBgSprite : public MINode
{
public:
    ~BrennmarChatBgSprite() override;

    // Covers the rectangle of the parent and is added to it. Autoreleased.
    static BrennmarChatBgSprite* create(const CCRect& relativeRect, CCNode* parent);

    bool init() override;
    // Replaces (or, with null, clears) the text of the channel (0 kingdom, 1 alliance) and starts
    // the scroll again from the right edge.
    void setText(const char* text, int channel);
    void showNextText();
    void toggleChannel();
    // Clips to where the strip is on screen now.
    void visit() override;

    MILabelTTF* getLabel() { return m_label; }
    CCString* getKingdomText() { return m_kingdomText; }
    CCString* getAllianceText() { return m_allianceText; }
    bool isKingdomNext() const { return m_kingdomNext; }

private:
    MILabelTTF* m_label = nullptr;
    CCString* m_kingdomText = nullptr;
    CCString* m_allianceText = nullptr;
    bool m_kingdomNext = true;
};
