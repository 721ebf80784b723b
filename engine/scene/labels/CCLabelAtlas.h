#pragma once

#include <string>

#include "scene/labels/CCAtlasNode.h"
#include "scene/labels/CCLabelProtocol.h"

// A label drawn from a character map: an image of equal cells in character-code order, from the
// start character on. One quad per byte of text, all in one draw call. Callers construct it and
// call one of the initialisers.
class CCLabelAtlas : public CCAtlasNode, public CCLabelProtocol
{
public:
    CCLabelAtlas() = default;

    // False when the map cannot be loaded or is refused (see CCAtlasNode::initWithTexture).
    bool initWithString(const char* text, const char* charMapFile, unsigned int itemWidth,
                        unsigned int itemHeight, unsigned int startCharMap);
    bool initWithString(const char* text, CCTexture2D* texture, unsigned int itemWidth, unsigned int itemHeight,
                        unsigned int startCharMap);

    // Rewrites every quad. Beyond the atlas's largest size the rest of the text is not shown.
    void setString(const char* text) override;
    const char* getString() override;
    void updateAtlasValues() override;

protected:
    std::string m_sString;
    unsigned int m_uMapStartChar = 0;
};
