#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCArray;
class CCString;
class TiXmlElement;

// The quests of one theme (campaign, building, research ...), with the icon shown beside each.
class QuestGroup : public CCObject
{
public:
    // "campaign" 0 to "misc" 7.
    static constexpr int32_t kTypeCount = 8;

    QuestGroup();
    // Its quests no longer name it.
    ~QuestGroup() override;

    // "type" and "image", both required, then the "quest" children; the first quest that fails
    // fails the group. An unknown type is logged and kept as -1.
    virtual bool initWithXml(const TiXmlElement* element);
    virtual int32_t getType() const { return m_type; }
    virtual CCString* getImage() const { return m_image; }
    virtual CCArray* getQuests() const { return m_quests; }

    // The type's number, or -1 (logged) for an unknown name.
    static int32_t typeFromName(const char* name);

private:
    int32_t m_type = -1;
    CCString* m_image = nullptr;
    CCArray* m_quests;
};
