#pragma once

#include <cstdarg>

#include "scene/actions/CCFiniteTimeAction.h"
#include "scene/actions/ExtraAction.h"

// Folds a null-terminated list into nested pairs of the composite: (a, b, c) becomes ((a, b), c).
// A single action is paired with an ExtraAction; a null first action gives null.
template <class Composite>
Composite* ccFoldActions(CCFiniteTimeAction* first, va_list args)
{
    if (!first) return nullptr;
    Composite* folded = nullptr;
    while (CCFiniteTimeAction* next = va_arg(args, CCFiniteTimeAction*)) {
        folded = Composite::createWithTwoActions(folded ? folded : first, next);
    }
    return folded ? folded : Composite::createWithTwoActions(first, ExtraAction::create());
}
