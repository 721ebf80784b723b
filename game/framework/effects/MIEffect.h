#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"

class CCSprite;

// A self-running decoration: it builds its sprites and starts its endless actions when it is
// created, and plays until its node is removed.
class MIEffect : public MINode
{
public:
    // Builds the effect's sprites and starts its actions; the base only initialises the node.
    virtual void play();

protected:
    // The creators' common end: sized and placed by the bounds (a relative rectangle) in the
    // parent, which every creator is given, centred, added, played and autoreleased.
    static MIEffect* placeAndPlay(MIEffect* effect, const CCRect& bounds, CCNode* parent);

    // The effect's one centred sprite at its full height, of the image's aspect.
    CCSprite* addCentredImage(const char* image);
};
