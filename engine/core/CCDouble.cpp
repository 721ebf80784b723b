/*
 * Double dispatch: the boxed number hands itself to the visitor.
 */
#include "core/CCDouble.h"

#include "core/CCDataVisitor.h"

void CCDouble::acceptVisitor(CCDataVisitor& visitor)
{
    visitor.visit(this);
}
