#pragma once

#include <cstdint>

#include "core/CCObject.h"
#include "framework/MICanLoad.h"

class Account;
class CCArray;
class ServerInfo;

// The accounts that have logged in on this device and the current one, kept in "accounts.xml"
// in the writable folder (owner-only, replaced whole through a temporary file).
class AccountCache : public CCObject, public MICanLoad
{
public:
    static AccountCache* sharedAccountCache();

    // 1 when the file was read whole. A missing file, one that is not XML or an incomplete
    // account ends the load with 0 (logged as "Account failed to init"), keeping the accounts
    // read before it.
    int load() override;
    // Drops the accounts (for a new empty list) and the current account, once the saves asked
    // before are written.
    void unload() override;
    // Writes every account, off this thread: the file is replaced once the saves asked before
    // this one are written. A file that could not be replaced is logged and stays as it was.
    void save();
    // Returns once the saves asked so far are written; false when one of them failed.
    bool waitForSaves();

    virtual Account* getCurrentAccount() const { return m_currentAccount; }
    virtual void setCurrentAccount(Account* account);
    // Accounts, the most recently added first; empty, never null, before a load and after
    // unload.
    virtual CCArray* getAccounts() const { return m_accounts; }
    // The first account with that id, or null.
    Account* getAccount(int32_t id) const;

    // After a login: the account of the current player's username on the server (or on one
    // merged into it) takes the player's password and becomes current (true); without one a
    // new account, numbered after the highest, is put first and made current (false): there is
    // a current account afterwards. Nothing is saved here. Expects the login's player installed
    // and the server it logged in at.
    bool findOrAddAccount(ServerInfo* server);

    static constexpr const char* kFileName = "accounts.xml";

private:
    AccountCache();
    ~AccountCache() override;

    Account* m_currentAccount = nullptr;
    CCArray* m_accounts;
};
