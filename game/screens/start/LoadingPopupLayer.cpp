/*
 * Drives the start-up as a chain of stages: query the resource list, compare each listed file's
 * MD5, download the files that differ, load the data caches, then preload the resident images and
 * sounds. show starts the chain. Socket replies move it through the query and the download, and
 * steps scheduled once a frame move it through the checking and the loading. m_state names the
 * running stage, and m_position and m_count are shared by the stages, so each new working stage
 * sets them again. Replies, timeouts and disconnects are judged by m_state, so a late one does not
 * act on another stage.
 */
#include "screens/start/LoadingPopupLayer.h"

#include <iterator>
#include <memory>
#include <string>

#include <tinyxml.h>

#include "core/CCArray.h"
#include "core/CCFileUtils.h"
#include "core/CCLog.h"
#include "core/CCString.h"
#include "data/DataLoaders.h"
#include "data/GameData.h"
#include "data/StringResCache.h"
#include "data/campaign/CampaignSkillCache.h"
#include "data/campaign/CampaignSkillRecord.h"
#include "data/gear/Gear.h"
#include "data/gear/GearCache.h"
#include "data/gear/GearCraft.h"
#include "data/gear/GearCraftCache.h"
#include "data/items/Item.h"
#include "data/items/ItemCache.h"
#include "data/troops/Troop.h"
#include "data/troops/TroopCache.h"
#include "framework/AppDelegate.h"
#include "framework/Config.h"
#include "framework/MD5.h"
#include "framework/MI.h"
#include "framework/MICanLoad.h"
#include "framework/MIResource.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/MIXml.h"
#include "framework/PlatformBridge.h"
#include "framework/PlatformParam.h"
#include "framework/PlatformParamCache.h"
#include "framework/StartupPhase.h"
#include "framework/net/MIProtocol.h"
#include "framework/net/MISocket.h"
#include "framework/net/MISocketEvent.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIProgressTimerEx.h"
#include "framework/ui/MISprite.h"
#include "protocol/update/ProtocolQueryResFile.h"
#include "protocol/update/ProtocolQueryResListFile.h"
#include "screens/common/TextOf.h"
#include "screens/main/BrennmarMainLayer.h"
#include "screens/main/ScreenSeams.h"
#include "screens/start/CheckFileData.h"

namespace {

constexpr int kOkButton = 1001;
constexpr float kBarHeight = 0.055f;
constexpr float kTextHeight = 0.099f;
// A bar's text box stands this far above the bar's centre.
constexpr float kTextRise = 0.107f;
constexpr float kFontFraction = 0.03465f;
constexpr int kTextZOrder = 1;

const char* const kSounds[] = {"common_button_click.mp3", "common_close.mp3", "common_tab.mp3",
                               "order_complete.mp3", "start_build_building.mp3", "start_research.mp3",
                               "start_train_troop.mp3"};
// These load before the pictures named by the data records, and kLastImages after them. A name
// that turns up again is dropped by appendOnce, so its earliest place in the order counts.
const char* const kFirstImages[] = {"tag_gold.png", "tag_energy.png", "tag_worker.png", "tag_farmer.png",
                                    "tag_miner.png", "tag_merchant.png", "tag_officer.png", "tag_food.png",
                                    "tag_ore.png", "tag_silver.png", "tag_militia.png", "tag_prestige.png",
                                    "tag_exp.png", "tag_pointer.png", "tag_honor.png", "bg_tex_0.png"};
const char* const kLastImages[] = {
    "tag_waiting.png", "strong_vs_weak.png", "tag_plus.png", "tag_vip.png", "tag_campaign.png",
    "tag_alliance.png", "tag_contact.png", "tag_demesne.png", "tag_inventory.png", "tag_mail.png",
    "tag_quest.png", "tag_rank.png", "tag_settings.png", "tag_help.png", "tag_shop.png", "tag_tick.png",
    "tag_chest_small.png", "shine_gold_small.png", "tag_arrow_gold_right.png", "tag_gear.png", "tag_forge.png",
    "tag_alliance_loyalty.png", "tag_title_leader.png", "tag_title_chancellor.png", "tag_star_light.png",
    "tag_star_dark.png", "tag_star_gray.png", "tag_equipped.png", "tag_gear_essence.png", "tag_rune_essence.png",
    "tag_arrow_left.png", "tag_wing.png", "tag_ally_help.png", "tag_gem_merchant.png", "tag_army_normal.png",
    "tag_skill_point_plus.png", "tag_skill_point_plus_bg.png", "tag_main_quest.png", "tag_event.png",
    "tag_locked.png", "face_weapon.png", "face_armor.png", "face_helmet.png", "face_boot.png",
    "face_necklace.png", "face_ring.png", "face_mask.png", "face_mask_full.png", "face_mask_2_line.png",
    "face_unknown.png", "npc_0.png", "bar_bg_1.png", "bar_bg_3.png", "bar_blue_1.png", "bar_green.png",
    "bar_thumb_0.png", "bar_purple.png", "button_help.png", "button_close.png", "button_page_up.png",
    "button_page_down.png", "button_chat.png", "button_fold.png", "button_on.png", "button_off.png",
    "button_city.png", "button_map.png", "button_wait.png", "button_up.png", "title_text_bg_1.png",
    "title_text_bg_3.png", "title_text_bg_4.png", "bg_editbox_gray.png", "bg_editbox_white.png",
    "bg_popup_1.png", "bg_popup_2.png", "bg_popup_4.png", "bg_popup_5.png", "bg_popup_6.png", "bg_popup_7.png",
    "bg_popup_8.png", "bg_popup_9.png", "bg_popup_10.png", "bg_text_0.png", "bg_text_1.png", "bg_text_2.png",
    "bg_text_3.png", "bg_text_4.png", "bg_text_6.png", "bg_text_7.png", "bg_text_8.png", "bg_text_9.png",
    "bg_text_10.png", "bg_text_11.png", "bg_text_12.png", "bg_text_13.png", "bg_text_14.png", "bg_text_16.png",
    "bg_text_17.png", "bg_text_18.png", "bg_text_19.png", "bg_text_22.png", "bg_table_item_0.png",
    "bg_table_item_1.png", "bg_table_item_3.png", "bg_table_item_4.png", "bg_table_item_5.png",
    "bg_table_item_6.png", "bg_table_item_8.png", "bg_button_0.png", "bg_button_1.png", "bg_button_2.png",
    "bg_button_3.png", "bg_button_4.png", "bg_button_5.png", "bg_button_6.png", "bg_button_8.png",
    "bg_black_transparent.png", "bg_empty.png", "bg_red_circle.png", "bg_yellow_circle_glow.png",
    "bg_gift_quality_0.png", "bg_gift_quality_1.png", "bg_gift_quality_2.png", "bg_gift_quality_3.png",
    "bg_gift_quality_4.png", "bg_gift_quality_5.png", "bg_mail_read.png", "bg_mail_unread.png",
    "bg_rally_duration_none.png", "bg_rally_duration_minute.png", "bg_rally_duration_hour.png",
    "bg_rally_defensive.png", "bg_army_status_attack_camp.png", "bg_army_status_attack_city.png",
    "bg_army_status_attack_lair.png", "bg_army_status_attack_wonder.png", "bg_army_status_camp.png",
    "bg_army_status_garrison.png", "bg_army_status_garrison_wonder.png", "bg_army_status_harvest.png",
    "bg_army_status_return.png", "bg_army_status_scout.png", "bg_army_status_go_join_army.png",
    "bg_army_status_go_camp.png", "bg_army_status_defend_wonder.png", "char_map_blue.png", "char_map_red.png",
    "char_map_white_frame.png", "char_map_white_frame_cross.png", "char_map_white_frame_k.png",
    "char_map_white_frame_m.png", "char_map_teal_frame.png", "char_map_teal_frame_cross.png",
    "char_map_teal_frame_k.png", "char_map_teal_frame_m.png", "border_table_lower.png",
    "border_table_upper.png", "border_table_lower_1.png", "border_table_upper_1.png", "frame_face.png",
    "frame_mask.png", "frame_mask_red.png", "frame_quality_0.png", "frame_quality_1.png", "frame_quality_2.png",
    "frame_quality_3.png", "frame_quality_4.png", "frame_quality_5.png", "frame_dark.png",
    "frame_face_prisoner.png", "line_brown.png", "line_white_h.png", "line_white_v.png", "tag_white_circle.png",
    "bg_tab_brown.png", "bg_tab_gray.png", "particle_star.png", "particle_star_black.png", "text_level.png"};

// Percent of a part in a whole, in 64 bits; an empty whole is complete. The socket counts frame
// headers too, so the part may pass the whole.
int percentOf(int64_t part, int64_t whole)
{
    // This test comes first because it keeps a zero whole out of the division. A part of 250 in a
    // whole of 200 gives 100, not 125, and 50 in 200 gives 5000 / 200 = 25. In 32 bits, part * 100
    // would overflow from about 21 million bytes.
    if (whole <= 0 || part >= whole) return 100;
    return part <= 0 ? 0 : static_cast<int>(part * 100 / whole);
}

// A cache whose file never read (a downloaded one that does not parse, at a first start) has no
// list at all: it names no pictures.
template <typename Record, typename Read>
void forEachRecord(CCArray* records, Read read)
{
    if (records == nullptr) return;
    // The cast is unchecked, so Record must be the type the array really holds.
    for (unsigned int i = 0; i < records->count(); ++i) read(static_cast<Record*>(records->objectAtIndex(i)));
}

// A persistent resource for the file, unless the list has one of that name already.
void appendOnce(CCArray* list, int type, const char* file)
{
    // An empty name adds nothing, so a record may go without a picture. The lookup goes by name
    // alone and not by type, and it lets records that share a picture share one resource.
    if (file[0] == '\0' || MIResource::findByName(file, list) != nullptr) return;
    auto* resource = new MIResource(type, file, true);
    list->addObject(resource);
    // The array holds its own reference by now; this gives up the one from new.
    resource->release();
}

// The files the start-up keeps loaded for the run, in loading order: the sounds, then the images,
// some named by the loaded data caches.
template <typename Visit>
void forEachResidentFile(Visit add)
{
    for (const char* sound : kSounds) add(MIResource::kEffect, sound);
    for (const char* image : kFirstImages) add(MIResource::kImage, image);
    const auto image = [&add](CCString* name) { add(MIResource::kImage, textOf(name)); };
    // From here on the names come from loaded data, so a visit made before the caches are loaded
    // would miss these pictures.
    forEachRecord<Item>(ItemCache::sharedItemCache()->getItems(), [&](Item* item) {
        image(item->getBgImage());
        image(item->getTagImage());
    });
    forEachRecord<Gear>(GearCache::sharedGearCache()->getGears(), [&](Gear* gear) { image(gear->getImage()); });
    forEachRecord<GearCraft>(GearCraftCache::sharedGearCraftCache()->getGearCrafts(),
                             [&](GearCraft* craft) { image(craft->getImage()); });
    const int portraits = GameData::sharedGameData()->getPortraitIdMax();
    // The highest id is included: a maximum of 3 adds mface_0.png to mface_3.png, four files.
    for (int i = 0; i <= portraits; ++i) add(MIResource::kImage, safeFormat("mface_%d.png", i).c_str());
    forEachRecord<CampaignSkillRecord>(CampaignSkillCache::sharedCampaignSkillCache()->getCampaignSkills(),
                                       [&](CampaignSkillRecord* skill) { image(skill->getImage()); });
    forEachRecord<Troop>(TroopCache::sharedTroopCache()->getTroops(), [&](Troop* troop) { image(troop->getImage()); });
    for (const char* name : kLastImages) add(MIResource::kImage, name);
}

}  // namespace

// The popup comes back autoreleased, so a caller that wants to keep it must add it to a parent or
// retain it before the pool is drained.
LoadingPopupLayer* LoadingPopupLayer::create()
{
    auto* layer = new LoadingPopupLayer();
    layer->autorelease();
    return layer;
}

// Joins the two fixed picture arrays, in loading order. Sounds and pictures named by data records
// are left out, so the result does not depend on a loaded cache.
std::vector<std::string> LoadingPopupLayer::fixedResidentImages()
{
    std::vector<std::string> names(std::begin(kFirstImages), std::end(kFirstImages));
    names.insert(names.end(), std::begin(kLastImages), std::end(kLastImages));
    return names;
}

// The popup owns one reference to each array from new, which the destructor gives back.
// m_checkList holds the usable list entries, m_downloadList those of them that must be fetched,
// and m_workList the units of the current loading stage.
LoadingPopupLayer::LoadingPopupLayer() : m_checkList(new CCArray()), m_downloadList(new CCArray()), m_workList(new CCArray())
{
    m_checkList->init();
    m_downloadList->init();
    m_workList->init();
    setAnimationStyle(-1);
    setDimmed(false);
}

LoadingPopupLayer::~LoadingPopupLayer()
{
    m_checkList->release();
    m_downloadList->release();
    m_workList->release();
}

bool LoadingPopupLayer::show(int argument)
{
    if (!StartPopupLayer::show(argument)) return false;
    // Both bars must exist before showDownloadBar and setProgress run, since these use the widgets
    // without a null test. The upper bar belongs to the download and starts hidden; the lower one
    // follows the whole start-up.
    addBar(0.5f, false);
    addBar(0.2f, true);
    showDownloadBar(false);
    // The state is set before the query goes out, because a reply, a timeout or a disconnect leads
    // to a step of the query only in kQuerying.
    m_state = kQuerying;
    setProgress(0, "query_file_list");
    StartupPhase::mark("update list asked");
    sendListQuery();
    return true;
}

// Builds one bar with its two caps, text box and label. Of the lower bar only the progress and the
// label are kept in members, while the upper one keeps six widgets so that showDownloadBar can
// switch them together.
void LoadingPopupLayer::addBar(float centreY, bool lower)
{
    const float cap = imageWidthRatio("bar_bg_border_0.png", kBarHeight, this);
    const float text = imageWidthRatio("bg_text_15.png", kTextHeight, this);
    // The bar reaches from 0.3 to 0.7 of the width. Each cap is centred 0.2 of its own width
    // outside an end, so it overlaps the bar: a cap 0.05 wide is centred at 0.29 and covers 0.265
    // to 0.315.
    MISprite* left = MISprite::create("bar_bg_border_0.png", CCRect(0.3f - 0.2f * cap, centreY, cap, kBarHeight), this, 1);
    MISprite* right =
        MISprite::create("bar_bg_border_0.png", CCRect(0.7f + 0.2f * cap, centreY, cap, kBarHeight), this, 1);
    // One border picture serves both ends, mirrored for the right one.
    right->setFlipX(true);
    const CCRect bar(0.5f, centreY, 0.4f, kBarHeight);
    MIProgressTimerEx* background = MIProgressTimerEx::create("bar_bg_0.png", bar, this, 1);
    background->setPercentage(100);
    MIProgressTimerEx* progress = MIProgressTimerEx::create("bar_blue_0.png", bar, this, 1);
    // The upper bar at 0.5 gets its text at 0.607, and the lower one at 0.2 gets it at 0.307.
    const float textY = centreY + kTextRise;
    MISprite* textBackground = MISprite::create("bg_text_15.png", CCRect(0.5f, textY, text, kTextHeight), this, 1);
    MILabelTTF* label = MILabelTTF::create(lower ? "" : "0%", kFontFraction, CCRect(0.5f, textY, 1.0f, kTextHeight),
                                           this, 1, 1, 1);
    // The texts stay above their boxes whatever is added to the popup later.
    reorderChild(label, kTextZOrder);
    if (lower) {
        m_lowerBar = progress;
        m_statusLabel = label;
        return;
    }
    m_upperCaps[0] = left;
    m_upperCaps[1] = right;
    m_upperBackground = background;
    m_upperBar = progress;
    m_upperTextBackground = textBackground;
    m_upperLabel = label;
}

void LoadingPopupLayer::showDownloadBar(bool visible)
{
    CCNode* widgets[] = {m_upperCaps[0], m_upperCaps[1], m_upperBackground, m_upperBar, m_upperTextBackground,
                         m_upperLabel};
    for (CCNode* widget : widgets) widget->setVisible(visible);
}

bool LoadingPopupLayer::isDownloadBarVisible() const
{
    // The bar can answer for its caps, background and texts too, because showDownloadBar sets them
    // together.
    return m_upperBar->isVisible();
}

// Moves the lower bar at once but only stores the text, which visit later puts in the label. The
// stages share one scale: checking runs from 5 towards 15, downloading from 15 to 35, the caches
// from 35 to 55 and the preload from 55 to 100.
void LoadingPopupLayer::setProgress(int percent, const char* key)
{
    m_progress = percent;
    m_statusText = safeFormat("%s(%d%%)", getString(key), percent);
    m_lowerBar->setPercentage(static_cast<float>(percent));
}

void LoadingPopupLayer::visit()
{
    // A label draws its text anew on each change: it takes the last one of the frame only, however
    // many steps or download notices the frame had. The download's shows its "0%" until the first.
    // The popup is drawn only once show has made the labels.
    const auto show = [](MILabelTTF* label, const std::string& text) {
        // An empty text means that nothing has been stored yet, and an equal one would cost a
        // redraw for no change.
        if (!text.empty() && text != label->getString()) label->setString(text.c_str());
    };
    show(m_statusLabel, m_statusText);
    show(m_upperLabel, m_downloadText);
    // The base draws after the labels are updated, so a new text shows in this same frame.
    StartPopupLayer::visit();
}

// The update exchange

void LoadingPopupLayer::connectToUpdateServer()
{
    // Resetting before connecting makes a retry start on a new connection instead of going on with
    // the one that failed.
    MISocket::resetShared();
    Config* config = Config::sharedConfig();
    MISocket::sharedSocket()->connect(textOf(config->getUpdateServerIp()), config->getUpdateServerPort(), false);
}

// Serves both the first query and its retry. The timer is armed right after sending, so the wait
// covers the connecting as well as the answer.
void LoadingPopupLayer::sendListQuery()
{
    connectToUpdateServer();
    MI::sharedMI()->sendProtocol(new ProtocolQueryResListFile(), false);
    armReplyTimeout();
}

// Restarts the wait from its full length by removing the pending timer before setting a new one.
// It is called for each request and again when bytes arrive, so the limit applies to silence and
// not to the length of a transfer.
void LoadingPopupLayer::armReplyTimeout()
{
    unschedule(schedule_selector(LoadingPopupLayer::onReplyTimeout));
    scheduleOnce(schedule_selector(LoadingPopupLayer::onReplyTimeout), m_replyTimeoutSeconds);
}

void LoadingPopupLayer::disarmReplyTimeout()
{
    unschedule(schedule_selector(LoadingPopupLayer::onReplyTimeout));
}

void LoadingPopupLayer::onReplyTimeout(float /*delta*/)
{
    if (m_state == kQuerying) {
        CCLog("the update server did not answer the list query");
        askRetry(kQueryRetryTag);
    } else if (m_state == kDownloading) {
        // downloadNextFile moves m_position on as it sends, so the file being waited for is the
        // one before it.
        CCLog("the update server did not answer file %d", m_position - 1);
        askRetry(kDownloadRetryTag);
    }
}

void LoadingPopupLayer::askRetry(int tag)
{
    disarmReplyTimeout();
    // One failure can be reported twice, as a timeout and as a disconnect; the flag lets only the
    // first open a box. It stays set until handleMessageResult takes the OK, and m_state is left
    // alone so that the answer resumes the same stage.
    if (m_askingRetry) return;
    m_askingRetry = true;
    // Nothing more of this connection may reach the popup while the player decides.
    MISocket::resetShared();
    MI::sharedMI()->showMessageBox(getString("error_connection_abort"), 0, 0, nullptr, tag);
}

bool LoadingPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (StartPopupLayer::handleNetworkResult(protocol)) return true;
    const int32_t code = protocol->getCode();
    // A reply counts only in the stage that asked for it and while no retry box is open. Otherwise
    // it falls through and is reported as not handled.
    if (code == ProtocolQueryResListFile::kCode && m_state == kQuerying && !m_askingRetry) {
        disarmReplyTimeout();
        const int32_t error = protocol->getErrorCode();
        // kErrorNewList arrives as an error code but leads on just as a result of 0 does: the list
        // file is read.
        if (protocol->getResult() == 0 || error == ProtocolQueryResListFile::kErrorNewList) {
            readList();
        } else if (error == ProtocolQueryResListFile::kErrorVersionTooLow) {
            // There is no retry for this answer. The box has its own tag, and its OK leads to the
            // download page, if one is known, and then out of the game.
            MISocket::resetShared();
            MI::sharedMI()->showMessageBox(getString("error_versioncode_low"), 0, 0, nullptr, kVersionTooOldTag);
        } else {
            CCLog("the list query failed with error %d", error);
            askRetry(kQueryRetryTag);
        }
        return true;
    }
    if (code == ProtocolQueryResFile::kCode && m_state == kDownloading && !m_askingRetry) {
        disarmReplyTimeout();
        // The request wrote the file only when its bytes were the listed ones.
        if (protocol->getResult() == 0) {
            // The finished file was already counted when it was requested, so this asks for the
            // next one or, after the last, starts the loading.
            downloadNextFile();
        } else {
            CCLog("file %d of the download failed", m_position - 1);
            askRetry(kDownloadRetryTag);
        }
        return true;
    }
    return false;
}

// Turns the list file into m_checkList and m_listPlaces, then sets up the checking stage. A
// document without the expected root leaves m_state at kQuerying, so the retry asks for the list
// again.
void LoadingPopupLayer::readList()
{
    StartupPhase::mark("update list answered");
    m_checkList->removeAllObjects();
    m_listPlaces.clear();
    m_downloadList->removeAllObjects();
    std::unique_ptr<TiXmlDocument> document = MIXml::readDocument(kListFile);
    TiXmlElement* root = MIXml::root(document.get());
    if (root == nullptr || std::string(root->Value()) != "res_files") {
        CCLog("the resource list has no res_files root");
        askRetry(kQueryRetryTag);
        return;
    }
    // The place counts each res_file element, skipped ones included, because it is later sent as
    // the file index. With three elements of which the second has no md5, the check list has two
    // entries and m_listPlaces holds 0 and 2.
    int32_t place = -1;
    for (const TiXmlElement* file = root->FirstChildElement("res_file"); file != nullptr;
         file = file->NextSiblingElement("res_file")) {
        ++place;
        const char* path = file->Attribute("file_path_name");
        const char* md5 = file->Attribute("md5");
        int length = 0;
        if (path == nullptr || md5 == nullptr || !MIXml::queryIntAttribute(file, "length", &length)) continue;
        auto* entry = new CheckFileData(CCString::create(path), length, CCString::create(md5));
        m_checkList->addObject(entry);
        // This must stay in step with m_checkList: the same index in both has to mean the same
        // file, as downloadNextFile relies on it.
        m_listPlaces.push_back(place);
        entry->release();
    }
    m_state = kChecking;
    m_position = 0;
    m_count = static_cast<int32_t>(m_checkList->count());
    // An empty list must go on from here. checkFileList would find m_position at m_count,
    // unschedule itself and start nothing, and the start-up would stand still.
    if (m_count == 0) {
        startLoadingCaches();
        return;
    }
    schedule(schedule_selector(LoadingPopupLayer::checkFileList));
}

void LoadingPopupLayer::checkFileList(float /*delta*/)
{
    if (m_state != kChecking || m_position >= m_count) {
        unschedule(schedule_selector(LoadingPopupLayer::checkFileList));
        return;
    }
    // One file a frame, so that the bar moves between them.
    setProgress(5 + (10 * m_position) / m_count, "check_file_list");
    // The entry only joins m_downloadList if it fails the check; fetching waits until the whole
    // list has been gone through. With 4 files the bar reads 5, 7, 10 and 12 on the way.
    checkFile(static_cast<CheckFileData*>(m_checkList->objectAtIndex(static_cast<unsigned int>(m_position))));
    ++m_position;
    if (m_position < m_count) return;
    unschedule(schedule_selector(LoadingPopupLayer::checkFileList));
    StartupPhase::mark("files checked");
    StartupPhase::paceFrames("files checked one a frame", m_count);
    if (m_downloadList->count() == 0) {
        startLoadingCaches();
        return;
    }
    // From here m_position and m_count run over the download list instead of the check list.
    m_state = kDownloading;
    m_position = 0;
    m_count = static_cast<int32_t>(m_downloadList->count());
    m_downloadTotal = 0;
    // The total has to be known before bytes arrive, since percentOf takes a whole of zero as
    // complete and the bar would jump to 100.
    forEachRecord<CheckFileData>(m_downloadList, [&](CheckFileData* file) { m_downloadTotal += file->getLength(); });
    m_downloadedBytes = 0;
    showDownloadBar(true);
    downloadNextFile();
}

void LoadingPopupLayer::checkFile(CheckFileData* entry)
{
    // A file that yields no digest is fetched just like one whose digest differs. The texts are
    // compared character by character, so the list must write its digits in the same case as
    // hexdigest. The entry object itself goes into the second list, which lets downloadNextFile
    // find it again in m_checkList.
    std::unique_ptr<MD5> digest(md5OfFile(textOf(entry->getFilePathName())));
    if (digest == nullptr || digest->hexdigest() != textOf(entry->getMd5())) m_downloadList->addObject(entry);
}

void LoadingPopupLayer::downloadNextFile()
{
    // m_count is above zero here, as the download stage is entered only with a file to fetch; the
    // division depends on it. With 4 files the bar reads 15, 20, 25 and 30, and 35 once the last
    // has arrived.
    setProgress(15 + (20 * m_position) / m_count, "download_file_list");
    if (m_position >= m_count) {
        StartupPhase::mark("files downloaded");
        startLoadingCaches();
        return;
    }
    auto* entry = static_cast<CheckFileData*>(m_downloadList->objectAtIndex(static_cast<unsigned int>(m_position)));
    // Counts the bytes of this file alone, so that a retry can take them off the total.
    m_fileBytes = 0;
    auto* request = new ProtocolQueryResFile();
    // The index sent is the file's place in the list file, not in the download list. If the entry
    // is second in m_checkList and m_listPlaces holds 0 and 2, the request carries 2.
    request->setFileIndex(m_listPlaces[m_checkList->indexOfObject(entry)]);
    request->setFilePath(entry->getFilePathName());
    // The digest alone decides; the listed length only measures the progress.
    request->setExpectedMd5(entry->getMd5());
    MI::sharedMI()->sendProtocol(request, false);
    // The position moves on at sending, not at the reply. While a file is in transfer, m_position
    // - 1 is that file, which the log lines and the download retry count on.
    ++m_position;
    armReplyTimeout();
}

bool LoadingPopupLayer::handleDownloadProgress(int bytes)
{
    // Bytes still arriving: a slow connection is not a silent one.
    if (bytes > 0 && (m_state == kQuerying || m_state == kDownloading)) armReplyTimeout();
    if (m_state == kDownloading && bytes > 0) {
        m_downloadedBytes += bytes;
        m_fileBytes += bytes;
        m_downloadProgress = percentOf(m_downloadedBytes, m_downloadTotal);
        // m_position is already past the file in transfer, so the text names the file that follows
        // it. During the last file there is none, and the closing text is shown.
        if (m_position < m_count) {
            auto* next = static_cast<CheckFileData*>(m_downloadList->objectAtIndex(static_cast<unsigned int>(m_position)));
            m_downloadText = safeFormat("%s(%d%%)", textOf(next->getFilePathName()), m_downloadProgress);
        } else {
            m_downloadText = getString("download_file_list_end");
        }
        m_upperBar->setPercentage(static_cast<float>(m_downloadProgress));
    }
    return StartPopupLayer::handleDownloadProgress(bytes);
}

bool LoadingPopupLayer::handleSocketEvent(int type, CCObject* object)
{
    if (StartPopupLayer::handleSocketEvent(type, object)) return true;
    if (type != MISocketEvent::kDisconnected) return false;
    // A lost connection matters only while a reply is due. In the other stages the event still
    // counts as handled, but no box opens, because checking and loading work without the server.
    if (m_state == kQuerying) {
        askRetry(kQueryRetryTag);
    } else if (m_state == kDownloading) {
        askRetry(kDownloadRetryTag);
    }
    return true;
}

bool LoadingPopupLayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    // The base is asked first, and a message it has handled goes no further.
    if (StartPopupLayer::handleMessageResult(buttonTag, messageTag, userData)) return true;
    if (buttonTag != kOkButton) return false;
    switch (messageTag) {
    case kQueryRetryTag:
        // An answer to a box this popup is not waiting on (a second OK) changes nothing.
        if (!m_askingRetry || m_state != kQuerying) return false;
        // The flag must be cleared before the query is sent again, because handleNetworkResult
        // passes over replies while it is set.
        m_askingRetry = false;
        m_state = kQuerying;
        setProgress(0, "query_file_list");
        sendListQuery();
        return true;
    case kDownloadRetryTag:
        if (!m_askingRetry || m_state != kDownloading) return false;
        m_askingRetry = false;
        // downloadNextFile only sends, so the connection has to be opened here; in the query
        // retry, sendListQuery does this itself.
        connectToUpdateServer();
        // The file in transfer starts again: its bytes come off the bar.
        m_position = m_position > 0 ? m_position - 1 : 0;
        // If 900 bytes were counted and 200 of them belong to the broken file, the count goes back
        // to 700. Without this the repeated bytes would count twice and the bar would run ahead.
        m_downloadedBytes -= m_fileBytes;
        m_fileBytes = 0;
        downloadNextFile();
        return true;
    case kVersionTooOldTag: {
        // The caches load only after the update, which a client this old never reaches.
        PlatformParamCache::sharedCache()->load();
        PlatformParam* param = PlatformParamCache::sharedCache()->getCurrentParam();
        CCString* url = param != nullptr ? param->getDownloadUrl() : nullptr;
        // Without parameters or with an empty address no page is opened, but the game quits all
        // the same.
        if (url != nullptr && url->length() > 0) openUrl(url->getCString());
        BrennmarMainLayer::quitGame();
        return true;
    }
    default:
        return false;
    }
}

// Loading

void LoadingPopupLayer::startLoadingCaches()
{
    // Reached from an empty list, from a check that found nothing to fetch, and after the last
    // download. A timer left from the update exchange has no more use.
    disarmReplyTimeout();
    // This reads the stage being left, so it must come before m_state changes: the download bar
    // stays in view after a download and is hidden otherwise.
    showDownloadBar(m_state == kDownloading);
    // The registration has to come before getDataLoaders is read for the work list.
    registerDataLoaders();
    m_state = kLoadingCaches;
    m_position = 0;
    m_workList->removeAllObjects();
    // The loaders are copied into the popup's own list, so that emptying it for the preload leaves
    // the array of getDataLoaders as it is.
    m_workList->addObjectsFromArray(getDataLoaders());
    m_count = static_cast<int32_t>(m_workList->count());
    // m_state has already left the update stages, so a disconnect that follows this reset opens no
    // retry box.
    MISocket::resetShared();
    schedule(schedule_selector(LoadingPopupLayer::loadStep));
}

void LoadingPopupLayer::loadStep(float /*delta*/)
{
    if (m_state != kLoadingCaches && m_state != kPreloading) {
        unschedule(schedule_selector(LoadingPopupLayer::loadStep));
        return;
    }
    // An empty list is complete.
    const int percent = m_count > 0 ? (m_state == kLoadingCaches ? 35 + (20 * m_position) / m_count
                                                                 : 55 + (45 * m_position) / m_count)
                                    : (m_state == kLoadingCaches ? 55 : 100);
    // With 4 caches the bar reads 35, 40, 45, 50 and then 55. With 9 files to preload it climbs
    // from 55 in steps of 5 to 100.
    setProgress(percent, "load_resources");
    // One unit a frame, so that the bar moves between them; a list that ends hands over in the
    // next frame.
    if (m_position < m_count) {
        loadWorkEntry();
        return;
    }
    // The same scheduled step serves both loading stages. When the caches are done it refills the
    // work list and keeps running; when the preload is done it stops.
    if (m_state == kLoadingCaches) {
        StartupPhase::mark("data caches loaded");
        StartupPhase::paceFrames("caches loaded one a frame", m_count);
        m_workList->removeAllObjects();
        // The preload list cannot be built earlier, because part of its file names come from the
        // caches that have just been loaded.
        buildPreloadList();
        m_state = kPreloading;
        m_position = 0;
        m_count = static_cast<int32_t>(m_workList->count());
        return;
    }
    // Once idle, a further loadStep would stop at its opening test, and network replies match no
    // stage any more.
    m_state = kIdle;
    StartupPhase::mark("resident art and sounds loaded");
    StartupPhase::paceFrames("resident art and sounds loaded one a frame", m_count);
    unschedule(schedule_selector(LoadingPopupLayer::loadStep));
    // The welcome popup opens once this one has gone.
    showChildPopup(ScreenSeams::createWelcomePopup(), 1);
    platformOnResourcesLoaded();
}

void LoadingPopupLayer::loadWorkEntry()
{
    // loadStep has checked that m_position is below m_count. During the preload the list holds
    // MIResource objects from addPreloadResource, so the name can be read with a plain cast; the
    // test of m_state keeps that cast away from the cache loaders.
    CCObject* object = m_workList->objectAtIndex(static_cast<unsigned int>(m_position));
    // A cache that fails has logged why itself (a new user's saved accounts, for one), and a
    // picture that fails loads when a screen asks for it: the start-up goes on either way. The
    // cast crosses from the list's object to its loading side.
    if (dynamic_cast<MICanLoad*>(object)->load() == 0 && m_state == kPreloading)
        CCLog("preload of %s failed", textOf(static_cast<MIResource*>(object)->getName()));
    // The position moves on whether the load worked or not, so a failing entry is not tried again
    // and cannot hold up the start-up.
    ++m_position;
}

void LoadingPopupLayer::buildPreloadList()
{
    forEachResidentFile([this](int type, const char* file) { addPreloadResource(type, file); });
    // The prefetch is given the finished list, so it has to follow the filling. loadWorkEntry
    // still calls load on each entry afterwards.
    MIResource::prefetchImages(m_workList);
}

void LoadingPopupLayer::addPreloadResource(int type, const char* file)
{
    // Dropping repeated names here also keeps m_count, and with it the bar's steps, to one for
    // each distinct file.
    appendOnce(m_workList, type, file);
}

// Adds the same files in the same order as the preload, but to the caller's list and without using
// the popup's own lists. Names already in that list are kept as they are, and the data caches
// should be loaded beforehand for the result to be complete.
void LoadingPopupLayer::appendResidentFiles(CCArray* list)
{
    forEachResidentFile([list](int type, const char* file) { appendOnce(list, type, file); });
}
