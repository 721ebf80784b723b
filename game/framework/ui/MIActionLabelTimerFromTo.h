#pragma once

#include "scene/actions/CCActionInterval.h"

// Common base of the label counting actions.
class MIActionLabelTimerFromTo : public CCActionInterval
{
};
