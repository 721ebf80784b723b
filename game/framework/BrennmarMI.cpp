#include "framework/BrennmarMI.h"

#include "framework/Profile.h"

const char* BrennmarMI::getDefaultFontName()
{
    return "DejaVu Sans";
}

int BrennmarMI::playEffect(const char* file, bool /*loop*/)
{
    if (Profile::sharedProfile()->isSoundMute()) return -1;
    return MI::playEffect(file, false);
}
