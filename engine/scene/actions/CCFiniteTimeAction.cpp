/*
 * Supplies the default for actions without a reverse: null, which callers must check.
 */
#include "scene/actions/CCFiniteTimeAction.h"

CCFiniteTimeAction* CCFiniteTimeAction::reverse()
{
    return nullptr;
}
