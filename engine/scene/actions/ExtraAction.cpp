/*
 * Ignores updates and steps, so it can fill the second place of a pair without effect.
 */
#include "scene/actions/ExtraAction.h"

ExtraAction* ExtraAction::create()
{
    ExtraAction* action = new ExtraAction();
    action->autorelease();
    return action;
}

CCObject* ExtraAction::copyWithZone(CCZone*)
{
    // Not autoreleased, unlike create: the caller owns the result.
    return new ExtraAction();
}

void ExtraAction::update(float) {}

void ExtraAction::step(float) {}

CCFiniteTimeAction* ExtraAction::reverse()
{
    return ExtraAction::create();
}
