/*
 * Makes autoreleased integer boxes and hands them to the visitor's integer overload.
 */
#include "core/CCInteger.h"

#include "core/CCDataVisitor.h"

CCInteger* CCInteger::create(int value)
{
    auto* box = new CCInteger(value);
    box->autorelease();
    return box;
}

void CCInteger::acceptVisitor(CCDataVisitor& visitor)
{
    visitor.visit(this);
}
