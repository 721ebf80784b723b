/*
 * Turns a possibly null string into characters that can be formatted or drawn without a null
 * check.
 */
#include "screens/common/TextOf.h"

#include "core/CCString.h"

const char* textOf(CCString* text)
{
    return text != nullptr ? text->getCString() : "";
}
