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
