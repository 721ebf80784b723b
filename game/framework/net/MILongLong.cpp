/*
 * Makes boxed values that a caller must retain to keep.
 */
#include "framework/net/MILongLong.h"

MILongLong* MILongLong::create(int64_t value)
{
    auto* box = new MILongLong(value);
    box->autorelease();
    return box;
}
