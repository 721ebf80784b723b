/*
 * Turns paths fixed by macros at compile time into strings, so callers can append a file name
 * directly.
 */
#include "support/SourceTree.h"

namespace SourceTree {

std::string sampleResources()
{
    return BRENNMAR_SOURCE_ROOT "/app/linux/Resources/";
}

std::string gameSources()
{
    return BRENNMAR_SOURCE_ROOT "/game/";
}

std::string placeholderArt()
{
#ifdef BRENNMAR_PLACEHOLDER_ART
    return BRENNMAR_PLACEHOLDER_ART "/";
#else
    return "";
#endif
}

}  // namespace SourceTree
