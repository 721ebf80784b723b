#pragma once

#include <tinyxml.h>

#include <string>
#include <vector>

#include "core/CCArray.h"
#include "core/CCInteger.h"
#include "data/quests/Quest.h"
#include "data/quests/QuestData.h"
#include "game/screens/other/SettingsScreenTestSupport.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"

// The quest, event, boost and portrait screens on a plain game screen with every feature open (the
// stronghold at level 10), and recorders in place of the screens they lead to.
class QuestScreensTest : public SettingsScreenTest
{
protected:
    struct Opened
    {
        std::string name;
        int32_t value;
        CCObject* object;
        // The numbers of an array object, read while it lives.
        std::vector<int> numbers;
    };

    void SetUp() override
    {
        SettingsScreenTest::SetUp();
        if (HasFatalFailure()) return;
        setBuildingLevel(0, strongholdLevel);
        setGold(1000);
        // Light rows under dark name plates, as the game's art has them.
        const struct
        {
            const char* name;
            int w, h;
            fixtures::Rgba colour;
        } images[] = {
            {"bg_table_item_0.png", 140, 90, {232, 216, 180, 255}}, {"bg_table_item_8.png", 140, 90, {244, 224, 150, 255}},
            {"bg_text_1.png", 160, 16, {60, 40, 20, 255}},          {"bg_button_2.png", 32, 16, {40, 110, 40, 255}},
            {"text_claim_reward.png", 16, 16, {200, 40, 40, 255}}, {"title_text_bg_4.png", 64, 8, {50, 40, 30, 255}},
            {"tag_main_quest.png", 12, 12, {250, 200, 0, 255}},    {"tag_chest_small.png", 12, 12, {150, 90, 30, 255}},
            {"tag_arrow_gold_right.png", 12, 12, {250, 200, 0, 255}}, {"shine_gold_small.png", 16, 16, {255, 230, 120, 90}},
        };
        for (const auto& image : images) loadArt(image.name, image.w, image.h, image.colour);
        for (const char* icon : {"quest_group_campaign.png", "quest_group_building.png", "quest_group_research.png",
                                 "quest_group_lair.png", "quest_group_blackjack.png", "quest_group_gear.png",
                                 "quest_group_book.png", "quest_group_misc.png", "event_gold_card.png",
                                 "event_note.png", "boost_peace.png", "boost_anti_scout.png", "boost_attack.png",
                                 "boost_defence.png", "boost_troop_size.png", "boost_upkeep.png", "boost_food.png",
                                 "boost_gather.png", "boost_ore.png", "boost_silver.png"})
            loadArt(icon, 16, 16, {90, 130, 200, 255});
        for (int i = 0; i <= 12; ++i) loadArt("mface_" + std::to_string(i) + ".png", 16, 16, {200, 150, 110, 255});
        for (int i = 0; i <= 8; ++i) loadArt("face_alliance_" + std::to_string(i) + ".png", 16, 16, {110, 150, 200, 255});
        for (const char* name : {ScreenNames::kOpenBuildingPopup, ScreenNames::kGearForgePopupLayer,
                                 ScreenNames::kGearPopupLayer, ScreenNames::kPlayerPopupLayer,
                                 ScreenNames::kPurchasePopupLayer}) {
            ScreenSeams::setPopup(name, [this, name](int32_t value, CCObject* object) -> MIPopupLayer* {
                std::vector<int> numbers;
                if (auto* array = dynamic_cast<CCArray*>(object)) {
                    for (unsigned int i = 0; i < array->count(); ++i) {
                        if (auto* number = dynamic_cast<CCInteger*>(array->objectAtIndex(i))) numbers.push_back(number->getValue());
                    }
                }
                opened.push_back({name, value, object, numbers});
                return nullptr;
            });
        }
    }

    void TearDown() override
    {
        for (CCObject* held : m_kept) held->release();
        m_kept.clear();
        SettingsScreenTest::TearDown();
    }

    // Held until the test ends, so that a popup can be asked after its closing removed it.
    template <typename Node>
    Node* keep(Node* node)
    {
        if (node != nullptr) {
            node->retain();
            m_kept.push_back(node);
        }
        return node;
    }

    // A quest of the type name read as the data file gives it; a name the game does not know
    // keeps the quest without a type.
    static Quest* makeQuest(const char* type, int64_t param, int64_t subParam = 1)
    {
        const std::string xml = "<quest id=\"900\" type=\"" + std::string(type) + "\" param=\"" +
                                std::to_string(param) + "\" sub_param=\"" + std::to_string(subParam) +
                                "\" duration=\"0\"/>";
        TiXmlDocument document;
        document.Parse(xml.c_str());
        auto* quest = new Quest();
        quest->initWithXml(document.RootElement());
        quest->autorelease();
        return quest;
    }

    // The player's state of a quest the test made.
    class HeldQuest : public QuestData
    {
    public:
        explicit HeldQuest(Quest* quest) : m_quest(quest) { m_quest->retain(); }
        ~HeldQuest() override { m_quest->release(); }
        Quest* getQuest() const override { return m_quest; }

    private:
        Quest* m_quest;
    };

    static QuestData* holding(Quest* quest)
    {
        auto* data = new HeldQuest(quest);
        data->autorelease();
        return data;
    }

    // A quest record of the sample bundle as the server sends it.
    static QuestData* record(int32_t group, int32_t id, bool done, int64_t progress)
    {
        auto* data = new QuestData();
        data->autorelease();
        MISocketBuffer* buffer = Wire().i32(group).i32(id).i32(done ? 1 : 0).i64(progress).buffer();
        EXPECT_TRUE(data->readFromBuffer(buffer));
        buffer->release();
        return data;
    }

    static CCArray* listOf(std::initializer_list<CCObject*> items)
    {
        CCArray* list = CCArray::create();
        for (CCObject* item : items) list->addObject(item);
        return list;
    }

    std::vector<Opened> opened;
    // Set before SetUp: 10 opens every feature a quest needs.
    int strongholdLevel = 10;

private:
    std::vector<CCObject*> m_kept;
};
