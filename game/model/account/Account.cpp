/*
 * Keeps one login account in memory and converts it to and from an XML element, whose attribute
 * names initWithXml and writeXml share. The shown tip ids are held as CCIntegers and stored as one
 * comma-joined attribute. The setters change memory only, while addShownTip also asks AccountCache
 * to write the file. The server is looked up by its id at each call instead of being stored.
 */
#include "model/account/Account.h"

#include <tinyxml.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "core/CCArray.h"
#include "core/CCInteger.h"
#include "core/CCLog.h"
#include "core/CCString.h"
#include "data/ServerInfoCache.h"
#include "framework/MIUtils.h"
#include "framework/MIXml.h"
#include "model/ModelRead.h"
#include "model/account/AccountCache.h"

namespace {

// A whole decimal int32, or -1.
int parseTipId(const std::string& piece)
{
    if (piece.empty()) return -1;
    // strtol sets errno on failure but does not clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const long number = std::strtol(piece.c_str(), &end, 10);
    // Trailing text is refused, and the int bounds matter where long has 64 bits: "7" gives 7,
    // while "7x" and "3000000000" give -1.
    if (errno != 0 || *end != '\0' || number < INT_MIN || number > INT_MAX) return -1;
    return static_cast<int>(number);
}

}  // namespace

Account::Account() : m_shownTips(new CCArray())
{
}

Account::~Account()
{
    if (m_username != nullptr) m_username->release();
    if (m_password != nullptr) m_password->release();
    if (m_facebookId != nullptr) m_facebookId->release();
    m_shownTips->release();
}

Account* Account::create()
{
    Account* account = new Account();
    // The autorelease pool takes over the reference from new, so a caller that keeps the account
    // must retain it.
    account->autorelease();
    return account;
}

bool Account::initWithXml(const TiXmlElement* element)
{
    const char* username = element->Attribute("username");
    const char* password = element->Attribute("password");
    const char* facebookId = element->Attribute("facebook_id");
    const char* tips = element->Attribute("feature_shown_tips");
    // The numbers are parsed into locals first, so an element that fails leaves the account
    // unchanged.
    int id = 0;
    int serverId = 0;
    int rated = 0;
    int shared = 0;
    if (!MIXml::intAttribute(element, "id", &id) || !MIXml::intAttribute(element, "server_id", &serverId) ||
        username == nullptr || password == nullptr || facebookId == nullptr ||
        !MIXml::intAttribute(element, "is_game_rated", &rated) ||
        !MIXml::intAttribute(element, "is_game_shared", &shared) || tips == nullptr) {
        CCLog("%s failed to init", "Account");
        return false;
    }
    m_id = id;
    m_serverId = serverId;
    setUsername(CCString::create(username));
    setPassword(CCString::create(password));
    setFacebookId(CCString::create(facebookId));
    m_gameRated = rated;
    m_gameShared = shared;
    m_shownTips->removeAllObjects();
    // Without tips nothing is split, since an empty piece would be stored as the id -1. A bad
    // piece keeps its place: "3,x,8" is stored as 3, -1, 8.
    if (*tips != '\0') {
        for (const std::string& piece : splitString(tips, ",")) {
            m_shownTips->addObject(CCInteger::create(parseTipId(piece)));
        }
    }
    return true;
}

void Account::setUsername(CCString* username)
{
    assignRetained(m_username, username);
}

void Account::setPassword(CCString* password)
{
    assignRetained(m_password, password);
}

void Account::setFacebookId(CCString* id)
{
    assignRetained(m_facebookId, id);
}

void Account::writeXml(TiXmlElement* element) const
{
    // A null string is written as an empty attribute and not left out, because initWithXml rejects
    // an element that lacks it.
    auto text = [](CCString* s) { return s != nullptr ? s->getCString() : ""; };
    element->SetAttribute("id", m_id);
    element->SetAttribute("server_id", m_serverId);
    element->SetAttribute("username", text(m_username));
    element->SetAttribute("password", text(m_password));
    element->SetAttribute("facebook_id", text(m_facebookId));
    element->SetAttribute("is_game_rated", m_gameRated);
    element->SetAttribute("is_game_shared", m_gameShared);
    element->SetAttribute("feature_shown_tips", getShownTipsString().c_str());
}

std::string Account::getShownTipsString() const
{
    std::string joined;
    for (unsigned int i = 0; i < m_shownTips->count(); ++i) {
        if (i > 0) joined += ',';
        joined += std::to_string(static_cast<CCInteger*>(m_shownTips->objectAtIndex(i))->getValue());
    }
    return joined;
}

bool Account::isTipShown(int32_t tipId) const
{
    for (unsigned int i = 0; i < m_shownTips->count(); ++i) {
        if (static_cast<CCInteger*>(m_shownTips->objectAtIndex(i))->getValue() == tipId) return true;
    }
    return false;
}

void Account::addShownTip(int32_t tipId)
{
    if (isTipShown(tipId)) return;
    m_shownTips->addObject(CCInteger::create(tipId));
    // The save covers the accounts in the cache's list, so the new tip reaches the file only if
    // this account is in that list.
    AccountCache::sharedAccountCache()->save();
}

ServerInfo* Account::getServerInfo() const
{
    return ServerInfoCache::sharedServerInfoCache()->findServer(m_serverId);
}
