/*
 * Loads the channel entries of one XML file into an owned array and picks the one that fits the
 * running build. load has to come first, and the Profile should be loaded before getCurrentParam,
 * since the choice compares its login type. The array keeps the entries alive, so a pointer from
 * getCurrentParam holds until the array is replaced or unloaded, unless the caller retains it.
 */
#include "framework/PlatformParamCache.h"

#include <tinyxml.h>

#include <cstring>

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "framework/MIXml.h"
#include "framework/PlatformParam.h"
#include "framework/Profile.h"

namespace {

PlatformParamCache* s_sharedCache = nullptr;

int failed()
{
    CCLog("%s failed to init", "PlatformParam");
    return 0;
}

}  // namespace

PlatformParamCache::~PlatformParamCache()
{
    unload();
}

PlatformParamCache* PlatformParamCache::sharedCache()
{
    if (s_sharedCache == nullptr) s_sharedCache = new PlatformParamCache();
    return s_sharedCache;
}

void PlatformParamCache::purgeSharedCache()
{
    if (s_sharedCache == nullptr) return;
    s_sharedCache->release();
    s_sharedCache = nullptr;
}

int PlatformParamCache::load()
{
    auto document = MIXml::readDocument("platform_params.xml");
    TiXmlElement* root = MIXml::root(document.get());
    if (root == nullptr) return failed();
    unload();
    m_params = new CCArray();
    m_params->init();
    for (TiXmlElement* element = root->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        if (std::strcmp(element->Value(), "platform_param") != 0) continue;
        auto* param = new PlatformParam();
        const bool complete = param->initWithElement(element);
        if (complete) m_params->addObject(param);
        // Gives up the reference from new: a complete entry lives on in the array, an incomplete
        // one is freed here before the early return.
        param->release();
        if (!complete) return failed();
    }
    return 1;
}

void PlatformParamCache::unload()
{
    if (m_params != nullptr) {
        m_params->release();
        // Null lets unload run again, as it does from the destructor.
        m_params = nullptr;
    }
}

PlatformParam* PlatformParamCache::getCurrentParam()
{
    if (m_params == nullptr || m_params->count() == 0) return nullptr;
    Profile* profile = Profile::sharedProfile();
    for (unsigned int i = 0; i < m_params->count(); ++i) {
        auto* param = static_cast<PlatformParam*>(m_params->objectAtIndex(i));
        // "all" (-1) matches no build: the build's login type and platform are never -1.
        if (param->getLoginType() == profile->getLoginType() && param->getPlatform() == Profile::getPlatform())
            return param;
    }
    return static_cast<PlatformParam*>(m_params->objectAtIndex(0));
}
