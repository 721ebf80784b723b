#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/CCArray.h"
#include "core/CCInteger.h"
#include "core/CCString.h"
#include "core/CCDirector.h"
#include "core/CCEGLViewProtocol.h"
#include "scene/CCScene.h"
#include "data/campaign/CampaignCache.h"
#include "data/campaign/CampaignEnemy.h"
#include "data/campaign/CampaignEnemyCache.h"
#include "data/campaign/Level.h"
#include "data/DataLoaders.h"
#include "data/features/FeatureTipGroup.h"
#include "data/features/FeatureUnlockCache.h"
#include "data/items/Scroll.h"
#include "data/items/ScrollCache.h"
#include "framework/AppDelegate.h"
#include "framework/BrennmarMI.h"
#include "framework/MI.h"
#include "framework/MICanLoad.h"
#include "framework/net/MIMainLayer.h"
#include "framework/net/MIProtocol.h"
#include "framework/net/MISocket.h"
#include "framework/net/MISocketBuffer.h"
#include "framework/net/MISocketEvent.h"
#include "model/Hero.h"
#include "model/Player.h"
#include "model/account/Account.h"
#include "model/account/AccountCache.h"
#include "model/campaign/LevelCombatData.h"
#include "model/map/WorldMap.h"
#include "platform/linux/CCClock.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "protocol/push/BrennmarNotifyProtocolHeaderDecoder.h"
#include "PushCodes.h"
#include "screens/GameScreens.h"
#include "screens/city/hud/MyCityMainLayer.h"
#include "screens/combat/CampaignMainLayer.h"
#include "screens/combat/LevelCombatMainLayer.h"
#include "screens/main/BrennmarMainLayer.h"
#include "screens/main/GameHooks.h"
#include "screens/start/BrennmarLoadingLayer.h"
#include "screens/start/StartLayer.h"
#include "screens/worldmap/WorldMapMainLayer.h"

// Server pushes as they reach the game at any moment: each push of the game's table, whole or cut
// short, arrives on the socket while a main layer is on screen, and the layer's pump decodes it
// and hands it to the layer's handleNotify, as in the game. A push comes only on a connection that
// has logged in (the server pushes to the player a login named), so every screen has the player
// the first login makes: the start screen (back to it), the city, the world map, the campaign map
// and a level fight.
//
// Input: one byte choosing the screen (0 and 1 start, 2 city, 3 world map, 4 campaign map, 5 level
// fight), then pushes, each as [index into the push table] [16-bit length][the push's fields,
// after its code].
namespace {

constexpr float kWidth = 960;
constexpr float kHeight = 640;
constexpr int kScreens = 6;

class OffscreenView : public CCEGLViewProtocol
{
public:
    OffscreenView() { setFrameSize(kWidth, kHeight); }
    void end() override {}
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
};

CCManualClock s_clock;
OffscreenView* s_view = nullptr;
std::vector<int32_t> s_codes;

void tick(double seconds)
{
    s_clock.advance(static_cast<int64_t>(seconds * 1e6));
    CCDirector::sharedDirector()->mainLoop();
}

// A fight of one floor with one enemy, as the server's reply to an attack lays it out.
bool installFight()
{
    Level* level = CampaignCache::sharedCampaignCache()->findLevel(101);
    if (level == nullptr) return false;
    LevelCombatData* fight = LevelCombatData::create(level, 0);
    LevelCombatData::setSharedLevelCombatData(fight);
    fight->release();
    auto* buffer = new MISocketBuffer(256);
    for (int32_t i = 1; i <= 6; ++i) buffer->writeInt32(i);
    // Attack, strength and its loss, morale, no extra effects; no curse, one floor of one enemy.
    buffer->writeInt32(500);
    buffer->writeInt64(1000);
    buffer->writeInt64(0);
    buffer->writeInt32(5);
    buffer->writeInt32(0);
    buffer->writeInt32(0);
    buffer->writeInt32(1);
    for (int32_t word : {0, 0, 0, 0, 0, 0, 1, 1, 0}) buffer->writeInt32(word);
    buffer->writeInt64(10);
    buffer->writeInt32(0);
    buffer->writeInt32(1);
    buffer->writeInt64(25);
    const bool read = fight->readFromBuffer(buffer);
    buffer->release();
    return read;
}

// The player the first login makes, with a hero, and the account it leaves current: one new on
// this device, where every tip counts as shown. Held in memory only.
void logIn()
{
    Player* player = Player::create();
    Hero* hero = Hero::create();
    hero->setLevel(3);
    player->setHero(hero);
    hero->release();
    Player::setSharedPlayer(player);
    player->release();
    Account* account = Account::create();
    account->setId(1);
    account->setUsername(CCString::create("player"));
    account->setPassword(CCString::create("secret"));
    CCArray* tips = account->getShownTips();
    const auto add = [tips](int32_t id) { tips->addObject(CCInteger::create(id)); };
    CCArray* groups = FeatureUnlockCache::sharedFeatureUnlockCache()->getFeatureTipGroups();
    for (unsigned int i = 0; groups != nullptr && i < groups->count(); ++i)
        add(static_cast<FeatureTipGroup*>(groups->objectAtIndex(i))->getId());
    for (int32_t id = 100001; id <= 100004; ++id) add(id);
    for (int32_t id = 200001; id <= 200008; ++id) add(id);
    CCArray* scrolls = ScrollCache::sharedScrollCache()->getScrolls();
    for (unsigned int i = 0; scrolls != nullptr && i < scrolls->count(); ++i)
        add(400001 + static_cast<Scroll*>(scrolls->objectAtIndex(i))->getId());
    CCArray* enemies = CampaignEnemyCache::sharedCampaignEnemyCache()->getCampaignEnemies();
    for (unsigned int i = 0; enemies != nullptr && i < enemies->count(); ++i)
        add(300001 + static_cast<CampaignEnemy*>(enemies->objectAtIndex(i))->getId());
    AccountCache::sharedAccountCache()->setCurrentAccount(account);
}

MILayer* makeScreen(int kind)
{
    switch (kind) {
    case 0:
    case 1: {
        StartLayer::setFirstStart(false);
        return StartLayer::create();
    }
    case 2:
        return MyCityMainLayer::create();
    case 3: {
        WorldMap* window = WorldMap::create();
        MILayer* layer = WorldMapMainLayer::create(window);
        window->release();
        return layer;
    }
    case 4:
        return CampaignMainLayer::create(nullptr);
    default:
        return installFight() ? LevelCombatMainLayer::create() : nullptr;
    }
}

// The screen on stage as the facade puts it there; false when it did not come.
bool enter(MILayer* layer)
{
    if (layer == nullptr) return false;
    MI::sharedMI()->replaceMainLayer(layer, nullptr);
    for (int i = 0; i < 120 && MIMainLayer::getCurrentMainLayer() != layer; ++i) tick(0.05);
    return MIMainLayer::getCurrentMainLayer() == layer;
}

// Back to an empty scene; the screen and what it showed end with their scene.
void leave()
{
    CCDirector::sharedDirector()->replaceScene(CCScene::create());
    tick(0.05);
    tick(0.05);
    while (MISocketEvent* event = MISocket::sharedSocket()->popEvent()) event->release();
    Player::setSharedPlayer(nullptr);
    AccountCache::sharedAccountCache()->setCurrentAccount(nullptr);
    LevelCombatData::setSharedLevelCombatData(nullptr);
    BrennmarMainLayer::setServerShutdownRemaining(0);
    fuzz::endFrame();
}

void endAll()
{
    CCDirector* director = CCDirector::sharedDirector();
    director->end();
    director->mainLoop();
    fuzz::endFrame();
    unregisterGameScreens();
    BrennmarMI::setLoadingLayerFactory(nullptr);
    removeGameHooks();
    BrennmarMainLayer::setQuitAction(nullptr);
    CCClock::setShared(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The sample bundle as the resource root, with the build's placeholder art when it has some;
    // the writable folders in the scratch folder.
    const std::string scratch = fuzz::scratchFolder();
    setenv("BRENNMAR_RESOURCES", BRENNMAR_SAMPLE_RESOURCES, 1);
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "HOME"}) {
        const std::string folder = scratch + variable;
        std::filesystem::create_directories(folder);
        setenv(variable, folder.c_str(), 1);
    }
    fuzz::ensureGL();
    CCClock::setShared(&s_clock);
    CCFileUtils::purgeFileUtils();
    installGameHooks();
    MI::setSharedMI(new BrennmarMI());
    // Screens change through the game's loading screen, as at launch.
    BrennmarMI::setLoadingLayerFactory([]() -> MILoadingLayer* { return new BrennmarLoadingLayer(); });
#ifdef BRENNMAR_PLACEHOLDER_ART
    {
        std::vector<std::string> paths = CCFileUtils::sharedFileUtils()->getSearchPaths();
        paths.emplace_back(BRENNMAR_PLACEHOLDER_ART);
        CCFileUtils::sharedFileUtils()->setSearchPaths(paths);
    }
#endif
    registerDataLoaders();
    CCArray* loaders = getDataLoaders();
    for (unsigned int i = 0; i < loaders->count(); ++i) {
        if (auto* loader = dynamic_cast<MICanLoad*>(loaders->objectAtIndex(i))) loader->load();
    }
    registerGameScreens();
    // A shutdown push's bar would end the process when its time is up.
    BrennmarMainLayer::setQuitAction([] {});
    s_view = new OffscreenView();
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(s_view);
    director->runWithScene(CCScene::create());
    tick(0.05);
    s_codes = pushCodes();
    if (s_codes.empty()) {
        std::fprintf(stderr, "fuzz_screen_pushes: no push codes\n");
        std::abort();
    }
    std::atexit(endAll);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const int kind = data[0] % kScreens;
    logIn();
    if (!enter(makeScreen(kind))) {
        leave();
        return 0;
    }
    // Drawn only once the pushes are in: the frames between only run the pump and the timers.
    CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
    scene->retain();
    scene->setVisible(false);
    auto* decoder = new BrennmarNotifyProtocolHeaderDecoder();
    size_t at = 1;
    while (at + 3 <= size) {
        const int32_t code = s_codes[data[at] % s_codes.size()];
        size_t length = static_cast<size_t>(data[at + 1]) << 8 | data[at + 2];
        at += 3;
        if (length > size - at) length = size - at;
        // The push as the socket hands it over: its code, then its fields.
        auto* buffer = new MISocketBuffer(static_cast<int32_t>(length) + 5);
        buffer->writeInt32(code);
        if (length > 0) buffer->writeBytes(data + at, static_cast<int32_t>(length));
        at += length;
        if (MIProtocol* push = MIProtocol::createNotify(buffer, decoder)) {
            // A reaction may have put a fresh socket in place (back to the start screen).
            MISocket::sharedSocket()->postEvent(MISocketEvent::kProtocolArrived, push);
            push->release();
        }
        buffer->release();
        // The pump's next turn.
        tick(MIMainLayer::kPumpInterval + 0.01);
    }
    decoder->release();
    // What the reactions show, drawn after a moment.
    // A screen a reaction put in its place is shown anyway.
    scene->setVisible(true);
    scene->release();
    tick(0.5);
    tick(0.5);
    leave();
    return 0;
}
