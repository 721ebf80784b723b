/*
 * Reads one event and decides whether it is meant for a given login type and platform. A target of
 * -1 can come from "all" or from an unrecognised name, so a separate flag tells the two apart, and
 * isFor tests that flag before it treats -1 as a match for everything.
 */
#include "data/quests/Event.h"

#include <tinyxml.h>

#include <cstring>

#include "core/CCString.h"
#include "data/RecordReader.h"
#include "framework/Profile.h"

Event::Event() : m_rewards(RecordReader::newArray()) {}

Event::~Event()
{
    for (CCString* text : {m_name, m_fileName, m_image})
        if (text != nullptr) text->release();
    m_rewards->release();
}

bool Event::initWithXml(const TiXmlElement* element)
{
    RecordReader r(element, "Event");
    r.integer("id", &m_id);
    const char* type = r.text("type");
    if (type != nullptr) m_type = typeFromName(type);
    r.stringResource("name_res_id", &m_name);
    // Past this point the id has been read, which the log line below prints.
    if (!r.ok()) return false;
    const char* fileName = element->Attribute("file_name");
    if (RecordReader::isBareFileName(fileName)) {
        RecordReader::assign(&m_fileName, fileName);
    } else if (fileName != nullptr) {
        CCLog("[Event] Ignored file name of event %d", m_id);
    }
    r.string("image", &m_image);
    r.integer64("param", &m_param);
    r.integer64("sub_param", &m_subParam);
    r.integer64("duration", &m_duration);
    const char* loginType = r.text("login_type");
    if (loginType != nullptr) m_loginType = Profile::getLoginTypeByName(loginType);
    const char* platform = r.text("platform");
    if (platform != nullptr) m_platform = Profile::getPlatformByName(platform);
    // A missing login_type or platform ends the read here, so strcmp below gets no null.
    if (!r.ok()) return false;
    m_unknownTarget = (m_loginType == -1 && std::strcmp(loginType, "all") != 0) ||
                      (m_platform == -1 && std::strcmp(platform, "all") != 0);
    RecordReader::readRewards(element, "reward", m_rewards);
    return true;
}

bool Event::isFor(int32_t loginType, int32_t platform) const
{
    // With login type -1 and platform 2, the event suits every login type, but on platform 2 only.
    return !m_unknownTarget && (m_loginType == -1 || m_loginType == loginType) &&
           (m_platform == -1 || m_platform == platform);
}

int32_t Event::typeFromName(const char* name)
{
    if (std::strcmp(name, "gold_card") == 0) return kGoldCard;
    if (std::strcmp(name, "note") == 0) return kNote;
    CCLog("[Event] Wrong event type:%s", name);
    return -1;
}
