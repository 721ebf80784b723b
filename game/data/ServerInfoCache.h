#pragma once

#include <cstdint>

#include "core/CCObject.h"
#include "framework/MICanLoad.h"

class CCArray;
class ServerInfo;

// The game servers of "server_list.xml" and the one chosen for the next login.
class ServerInfoCache : public CCObject, public MICanLoad
{
public:
    static ServerInfoCache* sharedServerInfoCache();
    static void purgeSharedServerInfoCache();

    // 0, logged as "ServerInfo failed to init", when the file is missing or not XML (the servers
    // stay) or a server lacks an attribute (the servers before it stay). No server is selected
    // after a load.
    int load() override;
    void unload() override;
    // Every top-level server in file order; null before the first load.
    virtual CCArray* getServers() { return m_servers; }
    virtual ServerInfo* getSelectedServer() { return m_selectedServer; }
    // Retains the new server (or null) and releases the old one.
    virtual void setSelectedServer(ServerInfo* server);

    // The server of that id, or the server it was merged into; null when none.
    ServerInfo* findServer(int32_t id);
    // A random one of the new servers, else the first server; null when there is none.
    ServerInfo* getRecommendedServer();

protected:
    ServerInfoCache() = default;
    ~ServerInfoCache() override;

private:
    CCArray* m_servers = nullptr;
    ServerInfo* m_selectedServer = nullptr;
    CCArray* m_newServers = nullptr;
};
