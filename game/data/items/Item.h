#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCString;
class TiXmlElement;

// One good of "items.xml": gold, currencies, speed-ups, teleports, boosts, chests, gems and so on.
// Costs, rewards, shop offers and the player's inventory point at these records.
class Item : public CCObject
{
public:
    enum Type
    {
        kTypeGold = 0,
        kTypeCurrency,
        kTypeTime,
        kTypeRandomTeleport,
        kTypeEffect,
        kTypeReward,
        kTypeExp,
        kTypeTroopMoveTime,
        kTypeTroopReturn,
        kTypeGearCraft,
        kTypeTroopSize,
        kTypeGem,
        kTypeRandomGem,
        kTypeGoldCard,
        kTypeCount
    };
    enum Category
    {
        kCategoryNone = -1,
        kCategoryWar,
        kCategoryResource,
        kCategoryBuild,
        kCategoryTime,
        kCategorySpecial,
        kCategoryGem,
        kCategoryChest,
        kCategoryCount
    };

    ~Item() override;

    virtual int32_t getId() const { return m_id; }
    virtual CCString* getBgImage() const { return m_bgImage; }
    virtual CCString* getTagImage() const { return m_tagImage; }
    virtual CCString* getName() const { return m_name; }
    virtual int32_t getType() const { return m_type; }
    virtual int32_t getCategory() const { return m_category; }
    // An effect type for effect items and gems; otherwise the type's own number.
    virtual int64_t getParam() const { return m_param; }
    // A gem's effect value in thousandths.
    virtual int64_t getSubParam() const { return m_subParam; }
    // A gem's level.
    virtual int64_t getDuration() const { return m_duration; }

    // False (logged "Item failed to init") at the first missing required attribute; unknown type
    // and category names are logged and kept as -1.
    bool initWithXml(const TiXmlElement* element);

    // The description, filled for gear-craft pieces (param), troop-size upgrades (the player's
    // remaining upgrades / 10) and gems (subParam / 10) through the checked formatter. Valid
    // until the end of the frame.
    const char* getDescription() const;
    // The brief when the item has one, else the description.
    const char* getBriefText() const;
    // The description followed by how to obtain the item, when the data says how.
    const char* getDescriptionWithObtainText() const;

    // The tab text of a category; "" outside 0..6.
    static const char* getCategoryName(int32_t category);
    // The type's number, or -1 (logged) for an unknown name.
    static int32_t typeFromName(const char* name);
    static int32_t categoryFromName(const char* name);

private:
    int32_t m_id = -1;
    CCString* m_bgImage = nullptr;
    CCString* m_tagImage = nullptr;
    CCString* m_name = nullptr;
    CCString* m_description = nullptr;
    CCString* m_obtainText = nullptr;
    CCString* m_brief = nullptr;
    int32_t m_type = -1;
    int32_t m_category = -1;
    int64_t m_param = 0;
    int64_t m_subParam = 0;
    int64_t m_duration = 0;
};
