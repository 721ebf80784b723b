#pragma once

#include "scene/CCNode.h"

// The root node the director runs. It fills the window as it was when the scene was made and,
// ignoring its centred anchor for position, sits with its lower-left corner at the origin.
class CCScene : public CCNode
{
public:
    CCScene();

    // Null when initialisation fails.
    static CCScene* create();

    bool init() override;
};
