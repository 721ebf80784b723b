#pragma once

#include "core/math/ccTypes.h"

class TroopMarchUnit;

// A cell showing one group of troops, as another area hands it out through ScreenSeams: the
// screen that placed it swaps the group it shows and recolours its texts.
class TroopCell
{
public:
    virtual ~TroopCell() = default;
    // Null empties the cell.
    virtual void setTroopEntry(TroopMarchUnit* entry) = 0;
    virtual void setTextColor(const ccColor3B& colour) = 0;
};
