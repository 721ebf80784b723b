#pragma once

#include "core/CCObject.h"
#include "framework/MICanLoad.h"

class CCString;

// The update server's address, from "config.xml".
class Config : public CCObject, public MICanLoad
{
public:
    static Config* sharedConfig();
    static void purgeSharedConfig();

    // 0, logged as "Config failed to init", when the file is missing or malformed or lacks an
    // attribute; a value read before the failure stays.
    int load() override;
    void unload() override;

    // Dotted IPv4 text, or null before a successful read.
    virtual CCString* getUpdateServerIp() { return m_updateServerIp; }
    virtual int getUpdateServerPort() { return m_updateServerPort; }

protected:
    Config() = default;
    ~Config() override;

private:
    CCString* m_updateServerIp = nullptr;
    int m_updateServerPort = 0;
};
