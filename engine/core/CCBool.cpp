/*
 * Creates autoreleased boxes and passes them to a visitor as CCBool.
 */
#include "core/CCBool.h"

#include "core/CCDataVisitor.h"

CCBool* CCBool::create(bool value)
{
    auto* box = new CCBool(value);
    box->autorelease();
    return box;
}

void CCBool::acceptVisitor(CCDataVisitor& visitor)
{
    visitor.visit(this);
}
