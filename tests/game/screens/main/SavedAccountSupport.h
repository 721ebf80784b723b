#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/ServerInfoCache.h"
#include "game/framework/FrameworkTestSupport.h"
#include "model/account/Account.h"
#include "model/account/AccountCache.h"

// The current saved account, "alice" with "secret" on server 7, which listens on the port: what
// a main layer logs in again with after a lost connection.
inline void saveAccountOn(GameFolders& folders, int port)
{
    folders.resources.write("server_list.xml",
                            "<server_list><server_info id=\"7\" name=\"Loop\" ip=\"127.0.0.1\" port=\"" +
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
