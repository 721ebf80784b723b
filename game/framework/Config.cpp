/*
 * Loads the update server's address into one shared object, created on first use. The address
 * string is owned by a reference that unload gives back, both on a reload and on destruction.
 */
#include "framework/Config.h"

#include <tinyxml.h>

#include "core/CCLog.h"
#include "core/CCString.h"
#include "framework/MIXml.h"

namespace {

Config* s_sharedConfig = nullptr;

int failed()
{
    CCLog("%s failed to init", "Config");
    return 0;
}

}  // namespace

Config::~Config()
{
    unload();
}

Config* Config::sharedConfig()
{
    if (s_sharedConfig == nullptr) s_sharedConfig = new Config();
    return s_sharedConfig;
}

void Config::purgeSharedConfig()
{
    if (s_sharedConfig == nullptr) return;
    s_sharedConfig->release();
    s_sharedConfig = nullptr;
}

int Config::load()
{
    auto document = MIXml::readDocument("config.xml");
    TiXmlElement* root = MIXml::root(document.get());
    // The old address is dropped only once the new file has parsed, so an unreadable file leaves
    // the previous values in use.
    if (root == nullptr) return failed();
    unload();
    const char* ip = root->Attribute("update_server_ip");
    if (ip == nullptr) return failed();
    m_updateServerIp = new CCString(ip);
    int port = 0;
    if (!MIXml::queryIntAttribute(root, "update_server_port", &port)) return failed();
    m_updateServerPort = port;
    return 1;
}

void Config::unload()
{
    // The null check lets unload run repeatedly, as when the destructor follows an earlier unload.
    if (m_updateServerIp != nullptr) {
        m_updateServerIp->release();
        m_updateServerIp = nullptr;
    }
}
