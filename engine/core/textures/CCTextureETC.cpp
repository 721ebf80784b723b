/*
 * Refuses every ETC file unread, so loading one always fails.
 */
#include "core/textures/CCTextureETC.h"

bool CCTextureETC::initWithFile(const char* /*file*/)
{
    return false;
}
