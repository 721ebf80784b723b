#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/ServerInfoCache.h"
#include "model/account/Account.h"
#include "model/account/AccountCache.h"

// The current saved account, "alice" with "secret" on server 7, which listens on the port: what
// a main layer logs in again with after a lost connection. The server list is put (name, text)
// where the data files are found first.
inline void saveAccountOn(int port, const std::function<void(const std::string&, const std::string&)>& put)
{
    put("server_list.xml", "<server_list><server_info id=\"7\" name=\"Loop\" ip=\"127.0.0.1\" port=\"" +
                               std::to_string(port) + "\" recommend_type=\"hot\"/></server_list>");
    ASSERT_EQ(ServerInfoCache::sharedServerInfoCache()->load(), 1);
    AccountCache::sharedAccountCache()->load();
    ASSERT_NE(AccountCache::sharedAccountCache()->getAccounts(), nullptr);
    Account* account = Account::create();
    account->setId(1);
    account->setServerId(7);
    account->setUsername(CCString::create("alice"));
    account->setPassword(CCString::create("secret"));
    AccountCache::sharedAccountCache()->getAccounts()->addObject(account);
    AccountCache::sharedAccountCache()->setCurrentAccount(account);
}

inline void forgetSavedAccount()
{
    AccountCache::sharedAccountCache()->setCurrentAccount(nullptr);
    AccountCache::sharedAccountCache()->unload();
    ServerInfoCache::purgeSharedServerInfoCache();
}
