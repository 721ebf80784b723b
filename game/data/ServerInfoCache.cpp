/*
 * Loads the server list, keeps the servers marked new in a second array as well, and holds the
 * selected server. Both arrays refer to the same objects, each with its own reference. unload
 * clears the arrays and the selection together, and load runs it only once the file has proved
 * readable, so a selection must be made again after that.
 */
#include "data/ServerInfoCache.h"

#include <tinyxml.h>

#include "data/DataDocumentSource.h"
#include "data/DataRandom.h"
#include "data/RecordReader.h"
#include "data/ServerInfo.h"

namespace {

ServerInfoCache* s_shared = nullptr;

constexpr const char* kLogText = "ServerInfo";

}  // namespace

ServerInfoCache* ServerInfoCache::sharedServerInfoCache()
{
    if (s_shared == nullptr) s_shared = new ServerInfoCache();
    return s_shared;
}

void ServerInfoCache::purgeSharedServerInfoCache()
{
    if (s_shared == nullptr) return;
    s_shared->release();
    s_shared = nullptr;
}

ServerInfoCache::~ServerInfoCache()
{
    unload();
}

int ServerInfoCache::load()
{
    auto document = DataDocumentSource::readDocument("server_list.xml");
    const TiXmlElement* root = DataDocumentSource::root(document);
    if (root == nullptr) return RecordReader::failed(kLogText);
    unload();
    m_servers = RecordReader::newArray();
    m_newServers = RecordReader::newArray();
    for (const TiXmlElement* child = root->FirstChildElement("server_info"); child != nullptr;
         child = child->NextSiblingElement("server_info")) {
        auto* server = new ServerInfo();
        if (!server->initWithXml(child)) {
            server->release();
            return RecordReader::failed(kLogText);
        }
        m_servers->addObject(server);
        if (!server->isHot()) m_newServers->addObject(server);
        server->release();
    }
    return 1;
}

void ServerInfoCache::unload()
{
    RecordReader::drop(&m_servers);
    RecordReader::drop(&m_newServers);
    RecordReader::drop(&m_selectedServer);
}

void ServerInfoCache::setSelectedServer(ServerInfo* server)
{
    if (server == m_selectedServer) return;
    // Retained first, since releasing the old server could free this one, for example when it is
    // one of the old server's merged servers.
    if (server != nullptr) server->retain();
    if (m_selectedServer != nullptr) m_selectedServer->release();
    m_selectedServer = server;
}

ServerInfo* ServerInfoCache::findServer(int32_t id)
{
    if (m_servers == nullptr) return nullptr;
    for (unsigned int i = 0; i < m_servers->count(); ++i) {
        auto* server = static_cast<ServerInfo*>(m_servers->objectAtIndex(i));
        // A server's own id is tested before those merged into it. With server 3 holding merged
        // server 7, both 3 and 7 return server 3.
        if (server->getId() == id) return server;
        CCArray* merged = server->getMergedServers();
        // Only direct merges are searched; a server nested deeper is not found.
        for (unsigned int j = 0; j < merged->count(); ++j) {
            if (static_cast<ServerInfo*>(merged->objectAtIndex(j))->getId() == id) return server;
        }
    }
    return nullptr;
}

ServerInfo* ServerInfoCache::getRecommendedServer()
{
    // Fails both before a load and when no server is marked new, so pick gets an array with at
    // least one entry.
    if (m_newServers != nullptr && m_newServers->count() > 0) {
        return static_cast<ServerInfo*>(DataRandom::pick(m_newServers));
    }
    if (m_servers == nullptr || m_servers->count() == 0) return nullptr;
    return static_cast<ServerInfo*>(m_servers->objectAtIndex(0));
}
