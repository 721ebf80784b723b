#include "model/account/AccountCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <tinyxml.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/CCArray.h"
#include "core/CCFileUtils.h"
#include "core/CCLog.h"
#include "framework/MI.h"
#include "framework/MIUtils.h"
#include "core/CCString.h"
#include "data/ServerInfo.h"
#include "model/account/Account.h"
#include "model/Player.h"
#include "model/ModelRead.h"

namespace {

std::string writablePath()
{
    if (MI* mi = MI::sharedMI()) return mi->getWritablePath();
    return CCFileUtils::sharedFileUtils()->getWritablePath();
}

bool writeAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The file holds passwords: it is made owner-only and appears whole or not at all.
bool replaceFile(const std::string& path, const std::string& bytes)
{
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    bool ok = fchmod(fd, 0600) == 0 && writeAll(fd, bytes) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temporary.c_str());
    return ok;
}

}  // namespace

AccountCache* AccountCache::sharedAccountCache()
{
    static AccountCache* cache = new AccountCache();
    return cache;
}

AccountCache::AccountCache() : m_accounts(new CCArray()) {}

AccountCache::~AccountCache()
{
    setCurrentAccount(nullptr);
    m_accounts->release();
}

int AccountCache::load()
{
    unload();

    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> bytes(readFileData(kFileName, "rb", &size));
    if (bytes == nullptr) {
        CCLog("%s failed to init", "Account");
        return 0;
    }
    TiXmlDocument document;
    document.Parse(std::string(reinterpret_cast<const char*>(bytes.get()), size).c_str(), nullptr,
                   TIXML_ENCODING_UTF8);
    const TiXmlElement* root = document.Error() ? nullptr : document.RootElement();
    if (root == nullptr) {
        CCLog("%s failed to init", "Account");
        return 0;
    }
    for (const TiXmlElement* element = root->FirstChildElement("account"); element != nullptr;
         element = element->NextSiblingElement("account")) {
        Account* account = new Account();
        if (!account->initWithXml(element)) {
            account->release();
            return 0;
        }
        m_accounts->addObject(account);
        account->release();
    }
    int currentId = -1;
    if (root->QueryIntAttribute("current_acount_id", &currentId) != TIXML_SUCCESS) currentId = -1;
    setCurrentAccount(getAccount(currentId));
    return 1;
}

void AccountCache::unload()
{
    m_savedBytes.clear();
    setCurrentAccount(nullptr);
    // A new list: screens that hold the old one keep what they show.
    m_accounts->release();
    m_accounts = new CCArray();
}

bool AccountCache::save()
{
    TiXmlDocument document;
    auto* root = new TiXmlElement("accounts");
    root->SetAttribute("current_acount_id", m_currentAccount != nullptr ? m_currentAccount->getId() : -1);
    document.LinkEndChild(root);
    for (unsigned int i = 0; i < m_accounts->count(); ++i) {
        auto* element = new TiXmlElement("account");
        static_cast<Account*>(m_accounts->objectAtIndex(i))->writeXml(element);
        root->LinkEndChild(element);
    }
    TiXmlPrinter printer;
    document.Accept(&printer);
    const std::string folder = writablePath();
    const std::string path = folder + kFileName;
    // A login saves even when nothing changed; a file that already holds these bytes stays.
    struct stat info;
    if (m_savedPath == path && m_savedBytes == printer.CStr() && stat(path.c_str(), &info) == 0) return true;
    if (!replaceFile(path, printer.CStr())) {
        CCLog("cannot save the accounts in %s", folder.c_str());
        return false;
    }
    m_savedPath = path;
    m_savedBytes = printer.CStr();
    return true;
}

void AccountCache::setCurrentAccount(Account* account)
{
    assignRetained(m_currentAccount, account);
}

Account* AccountCache::getAccount(int32_t id) const
{
    for (unsigned int i = 0; i < m_accounts->count(); ++i) {
        auto* account = static_cast<Account*>(m_accounts->objectAtIndex(i));
        if (account->getId() == id) return account;
    }
    return nullptr;
}

bool AccountCache::findOrAddAccount(ServerInfo* server)
{
    Player* player = Player::sharedPlayer();
    if (player == nullptr || server == nullptr) return false;
    const char* username = player->getUsername() != nullptr ? player->getUsername()->getCString() : "";
    int32_t highest = 0;
    for (unsigned int i = 0; i < m_accounts->count(); ++i) {
        auto* account = static_cast<Account*>(m_accounts->objectAtIndex(i));
        if (account->getId() > highest) highest = account->getId();
        const bool sameUser = account->getUsername() != nullptr && account->getUsername()->compare(username) == 0;
        if (sameUser && account->getServerInfo() == server) {
            account->setPassword(player->getPassword());
            account->setServerId(server->getId());
            setCurrentAccount(account);
            return true;
        }
    }
    setCurrentAccount(nullptr);
    Account* account = new Account();
    // Ids stay unique even after the highest possible one.
    account->setId(highest < INT32_MAX ? highest + 1 : highest);
    account->setServerId(server->getId());
    account->setUsername(player->getUsername());
    account->setPassword(player->getPassword());
    m_accounts->insertObject(account, 0);
    setCurrentAccount(account);
    account->release();
    return false;
}
