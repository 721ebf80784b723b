/*
 * Draws one entry of an array, through a replaceable source or else the engine's own draw.
 */
#include "data/DataRandom.h"

#include <utility>

#include "core/CCArray.h"

namespace {

DataRandom::Source& source()
{
    // Built on first use, so setSource also works during the static setup of another file.
    static DataRandom::Source instance;
    return instance;
}

}  // namespace

CCObject* DataRandom::pick(CCArray* array)
{
    if (array == nullptr || array->count() == 0) return nullptr;
    // An empty std::function tests false, which stands for no replacement.
    if (!source()) return array->randomObject();
    const unsigned int index = source()(array->count());
    return index < array->count() ? array->objectAtIndex(index) : nullptr;
}

void DataRandom::setSource(Source replacement)
{
    source() = std::move(replacement);
}
