#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCArray;
class CCString;
class TiXmlElement;

// An entry of the event screen: a gold card (an offer running for some days) or a note (a text
// page, possibly with rewards).
class Event : public CCObject
{
public:
    static constexpr int32_t kGoldCard = 0;
    static constexpr int32_t kNote = 1;

    Event();
    ~Event() override;

    // "id", "type", "name_res_id", "file_name" (optional), "image", "param", "sub_param",
    // "duration", "login_type" and "platform", then the "reward" children. An unknown type is
    // logged and kept as -1. A file name with a folder part or ".." is logged and not kept.
    virtual bool initWithXml(const TiXmlElement* element);
    virtual int32_t getId() const { return m_id; }
    virtual int32_t getType() const { return m_type; }
    virtual CCString* getName() const { return m_name; }
    // The note's page; null when there is none.
    virtual CCString* getFileName() const { return m_fileName; }
    virtual CCString* getImage() const { return m_image; }
    virtual int64_t getParam() const { return m_param; }
    virtual int64_t getSubParam() const { return m_subParam; }
    virtual int64_t getDuration() const { return m_duration; }
    // -1: every login type (platform).
    virtual int32_t getLoginType() const { return m_loginType; }
    virtual int32_t getPlatform() const { return m_platform; }
    virtual CCArray* getRewards() const { return m_rewards; }

    // Whether the event is meant for a build of the login type and platform. A login type or
    // platform name that is neither "all" nor known names some other build.
    bool isFor(int32_t loginType, int32_t platform) const;

    // "gold_card" 0, "note" 1; anything else is logged and gives -1.
    static int32_t typeFromName(const char* name);

private:
    int32_t m_id = -1;
    int32_t m_type = -1;
    CCString* m_name = nullptr;
    CCString* m_fileName = nullptr;
    CCString* m_image = nullptr;
    int64_t m_param = 0;
    int64_t m_subParam = 0;
    int64_t m_duration = 0;
    int32_t m_loginType = -1;
    int32_t m_platform = -1;
    bool m_unknownTarget = false;
    CCArray* m_rewards;
};
