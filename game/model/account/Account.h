#pragma once

#include <cstdint>
#include <string>

#include "core/CCObject.h"

class CCArray;
class CCString;
class ServerInfo;
class TiXmlElement;

// One account that has logged in on this device, as "accounts.xml" keeps it. The password is
// kept because automatic login needs it; it never goes to the log.
class Account : public CCObject
{
public:
    Account();
    ~Account() override;
    static Account* create();

    // All eight attributes are required ("id", "server_id" and the two flags as integers);
    // false, logged as "Account failed to init", at the first missing one.
    virtual bool initWithXml(const TiXmlElement* element);
    virtual int32_t getId() const { return m_id; }
    virtual void setId(int32_t id) { m_id = id; }
    virtual int32_t getServerId() const { return m_serverId; }
    virtual void setServerId(int32_t id) { m_serverId = id; }
    virtual CCString* getUsername() const { return m_username; }
    virtual void setUsername(CCString* username);
    virtual CCString* getPassword() const { return m_password; }
    virtual void setPassword(CCString* password);
    virtual CCString* getFacebookId() const { return m_facebookId; }
    virtual void setFacebookId(CCString* id);
    virtual int32_t isGameRated() const { return m_gameRated; }
    virtual void setGameRated(int32_t rated) { m_gameRated = rated; }
    virtual int32_t isGameShared() const { return m_gameShared; }
    virtual void setGameShared(int32_t shared) { m_gameShared = shared; }

    void writeXml(TiXmlElement* element) const;
    // The shown tip ids joined by "," ("" when none).
    std::string getShownTipsString() const;
    bool isTipShown(int32_t tipId) const;
    // Appends a new id and saves the accounts file at once; a known id changes nothing.
    void addShownTip(int32_t tipId);
    // The server of the server id, or the one it was merged into; null when none.
    ServerInfo* getServerInfo() const;
    // CCIntegers.
    CCArray* getShownTips() const { return m_shownTips; }

private:
    int32_t m_id = -1;
    int32_t m_serverId = -1;
    CCString* m_username = nullptr;
    CCString* m_password = nullptr;
    CCString* m_facebookId = nullptr;
    int32_t m_gameRated = 0;
    int32_t m_gameShared = 0;
    CCArray* m_shownTips;
};
