#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCArray;
class CCString;
class TiXmlElement;

// One game server of "server_list.xml", with the servers merged into it.
class ServerInfo : public CCObject
{
public:
    ServerInfo();
    ~ServerInfo() override;

    // "id", "name", "ip", "port" and "recommend_type" are required; then each "server_info"
    // child is a merged server. False, logged as "ServerInfo failed to init", on a missing
    // attribute.
    bool initWithXml(const TiXmlElement* element);

    virtual int32_t getId() const { return m_id; }
    // Never null; empty until read.
    virtual CCString* getName() const { return m_name; }
    virtual CCString* getIp() const { return m_ip; }
    virtual int32_t getPort() const { return m_port; }
    // Every server not marked "new".
    virtual bool isHot() const { return m_hot != 0; }
    // The servers merged into this one, in file order; never null.
    virtual CCArray* getMergedServers() const { return m_mergedServers; }

    // The label of the server list: the text of "hot" or of "recommend".
    const char* getRecommendText() const;

private:
    int32_t m_id = -1;
    CCString* m_name;
    CCString* m_ip;
    int32_t m_port = 0;
    int32_t m_hot = 0;
    CCArray* m_mergedServers;
};
