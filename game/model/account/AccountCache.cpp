/*
 * Holds the account list and the current account, reads them from an XML file and writes them back
 * through a background writer. load empties the cache before filling it. After a login
 * findOrAddAccount changes the list in memory, and a save has to follow for that to reach the
 * disk. The XML text is built on the calling thread, so the writer works on finished bytes and
 * does not touch the accounts.
 */
#include "model/account/AccountCache.h"

#include <tinyxml.h>

#include <climits>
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
#include "model/account/AccountFileWriter.h"
#include "model/Player.h"
#include "model/ModelRead.h"

namespace {

std::string writablePath()
{
    // The file utilities supply the folder while there is no MI instance.
    if (MI* mi = MI::sharedMI()) return mi->getWritablePath();
    return CCFileUtils::sharedFileUtils()->getWritablePath();
}

// One for the process: a static object, so the last save is waited for at exit whatever else ends.
AccountFileWriter& fileWriter()
{
    static AccountFileWriter writer;
    return writer;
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
    // unload() waits for the saves: what this process saved last is what is read.
    unload();

    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> bytes(readFileData(kFileName, "rb", &size));
    if (bytes == nullptr) {
        CCLog("%s failed to init", "Account");
        return 0;
    }
    TiXmlDocument document;
    // Parse takes a C string, so the bytes are copied into a std::string, which adds the
    // terminator after the last of them.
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
            // Returning here also skips the current account, which stays null as unload() left it.
            return 0;
        }
        m_accounts->addObject(account);
        // The list holds its own reference, so the one from new is given up.
        account->release();
    }
    int currentId = -1;
    // The attribute name has to match the one in save(), spelling included, or the current account
    // would be lost on load. A missing or non-integer value becomes -1, which is also what save()
    // writes when no account is current.
    if (root->QueryIntAttribute("current_acount_id", &currentId) != TIXML_SUCCESS) currentId = -1;
    setCurrentAccount(getAccount(currentId));
    return 1;
}

void AccountCache::unload()
{
    fileWriter().wait();
    setCurrentAccount(nullptr);
    // A new list: screens that hold the old one keep what they show.
    m_accounts->release();
    m_accounts = new CCArray();
}

void AccountCache::save()
{
    TiXmlDocument document;
    auto* root = new TiXmlElement("accounts");
    root->SetAttribute("current_acount_id", m_currentAccount != nullptr ? m_currentAccount->getId() : -1);
    document.LinkEndChild(root);
    for (unsigned int i = 0; i < m_accounts->count(); ++i) {
        auto* element = new TiXmlElement("account");
        static_cast<Account*>(m_accounts->objectAtIndex(i))->writeXml(element);
        // LinkEndChild takes ownership, so the document frees the root and the account elements,
        // and nothing is deleted here.
        root->LinkEndChild(element);
    }
    TiXmlPrinter printer;
    document.Accept(&printer);
    // The writer receives its own copy of the text, so the printer may go out of scope while the
    // write is still pending.
    fileWriter().write(writablePath(), kFileName, printer.CStr());
}

bool AccountCache::waitForSaves()
{
    return fileWriter().wait();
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
    const char* username = player->getUsername() != nullptr ? player->getUsername()->getCString() : "";
    // Starts at 0, so the first account in an empty list gets id 1; ids 4, 9 and 2 lead to 10. The
    // loop collects the highest id while it searches, and a match returns before the number is
    // needed.
    int32_t highest = 0;
    for (unsigned int i = 0; i < m_accounts->count(); ++i) {
        auto* account = static_cast<Account*>(m_accounts->objectAtIndex(i));
        if (account->getId() > highest) highest = account->getId();
        const bool sameUser = account->getUsername() != nullptr && account->getUsername()->compare(username) == 0;
        // Compares the resolved server and not the id, so an account stored under a server that
        // was merged into this one still matches. Its server id is then updated to the one logged
        // in at.
        if (sameUser && account->getServerInfo() == server) {
            account->setPassword(player->getPassword());
            account->setServerId(server->getId());
            setCurrentAccount(account);
            return true;
        }
    }
    setCurrentAccount(nullptr);
    Account* account = new Account();
    // The ids are the client's own, each one above the highest before it; the sum wraps as 32-bit.
    account->setId(static_cast<int32_t>(static_cast<uint32_t>(highest) + 1u));
    // The Facebook id is left null here; writeXml stores it as an empty attribute, so the account
    // can be loaded again.
    account->setServerId(server->getId());
    account->setUsername(player->getUsername());
    account->setPassword(player->getPassword());
    m_accounts->insertObject(account, 0);
    setCurrentAccount(account);
    account->release();
    return false;
}
