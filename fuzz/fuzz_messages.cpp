#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "FuzzSupport.h"
#include "core/CCString.h"
#include "MessageCases.h"
#include "data/DataLoaders.h"
#include "engine.h"
#include "framework/AppDelegate.h"
#include "framework/BrennmarMI.h"
#include "framework/FrameworkHooks.h"
#include "framework/MICanLoad.h"
#include "framework/net/MIBuffer.h"
#include "framework/net/MIProtocol.h"
#include "framework/net/MIProtocolKeepAlive.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Hero.h"
#include "model/Player.h"
#include "model/account/Account.h"
#include "model/account/AccountCache.h"
#include "model/casino/Blackjack.h"
#include "protocol/push/BrennmarNotifyProtocolHeaderDecoder.h"

// One received frame payload, decoded as the socket and the main layer's pump do it. The first
// two bytes choose: 0xFFFF makes the rest a push (its code, then its fields), made by the game's
// push table and decoded; any other value picks a request class, which is encoded and then
// handed the rest as its reply (result word, then its fields or its error code and data).
// The facade is made and the sample bundle's data loaded once, and every input starts from a new current player with
// the hero and the current saved account its login brings.
namespace {

BrennmarNotifyProtocolHeaderDecoder* s_decoder = nullptr;

void releaseDecoder()
{
    Player::setSharedPlayer(nullptr);
    s_decoder->release();
    s_decoder = nullptr;
    MI::purgeSharedMI();
    FrameworkHooks::reset();
}

void loadSampleData()
{
    // Saved accounts and downloads go to a folder of the fuzzer's own.
    char folder[] = "/tmp/fuzz_messages.XXXXXX";
    if (mkdtemp(folder) != nullptr) setenv("XDG_DATA_HOME", folder, 1);
    // The game's facade with the push decoder the launch registers: a downloaded file is saved
    // in its writable folder.
    FrameworkHooks::setNotifyDecoder(
        []() -> MINotifyProtocolHeaderDecoder* { return new BrennmarNotifyProtocolHeaderDecoder(); });
    MI::setSharedMI(new BrennmarMI());
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    files->setSearchPaths({files->getWritablePath(), BRENNMAR_SAMPLE_RESOURCES});
    registerDataLoaders();
    CCArray* loaders = getDataLoaders();
    for (unsigned int i = 0; i < loaders->count(); ++i) {
        if (auto* loader = dynamic_cast<MICanLoad*>(loaders->objectAtIndex(i))) loader->load();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    s_decoder = new BrennmarNotifyProtocolHeaderDecoder();
    loadSampleData();
    std::atexit(releaseDecoder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return 0;
    const unsigned selector = (unsigned{data[0]} << 8) | data[1];
    data += 2;
    size -= 2;
    const auto length = static_cast<int32_t>(size);
    auto* buffer = new MISocketBuffer(length + 1);
    if (length > 0) buffer->writeBytes(data, length);

    Player* player = Player::create();
    Hero* hero = Hero::create();
    hero->setLevel(1);
    player->setHero(hero);
    hero->release();
    Player::setSharedPlayer(player);
    player->release();
    AccountCache* accounts = AccountCache::sharedAccountCache();
    if (accounts->getCurrentAccount() == nullptr) {
        Account* account = Account::create();
        account->setUsername(CCString::create("fuzz"));
        account->setPassword(CCString::create("secret"));
        accounts->getAccounts()->addObject(account);
        accounts->setCurrentAccount(account);
    }

    const std::vector<MessageCase>& cases = messageCases();
    if (selector == 0xFFFF) {
        if (MIProtocol* push = MIProtocol::createNotify(buffer, s_decoder)) {
            push->decode();
            push->release();
        }
    } else {
        MIProtocol* request = cases.empty() ? new MIProtocolKeepAlive() : cases[selector % cases.size()].make();
        request->encode();
        request->setReceiveBuffer(buffer);
        request->decode();
        request->release();
    }
    buffer->release();
    Player::setSharedPlayer(nullptr);
    // A reply may install a game, and the table's cases deal one: each input starts without.
    Blackjack::setSharedBlackjack(nullptr);
    fuzz::endFrame();
    return 0;
}
