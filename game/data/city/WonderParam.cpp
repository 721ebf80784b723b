/*
 * Loads the wonder's constants and titles into a shared instance, where getWonderTitle() finds a
 * title by id. The constants are read into locals and stored only when both are present, and the
 * title list is then rebuilt from the file.
 */
#include "data/city/WonderParam.h"

#include <tinyxml.h>

#include "data/DataDocumentSource.h"
#include "data/RecordReader.h"
#include "data/city/WonderTitle.h"
#include "framework/MIXml.h"

namespace {

WonderParam* s_shared = nullptr;

constexpr const char* kLogText = "WonderParam";

}  // namespace

WonderParam* WonderParam::sharedWonderParam()
{
    if (s_shared == nullptr) s_shared = new WonderParam();
    return s_shared;
}

void WonderParam::purgeSharedWonderParam()
{
    if (s_shared == nullptr) return;
    s_shared->release();
    s_shared = nullptr;
}

WonderParam::WonderParam() : m_titles(RecordReader::newArray()) {}

WonderParam::~WonderParam()
{
    unload();
}

int WonderParam::load()
{
    auto document = DataDocumentSource::readDocument("wonder_params.xml");
    const TiXmlElement* root = DataDocumentSource::root(document);
    int32_t distance = 0;
    int64_t winDuration = 0;
    if (root == nullptr || !MIXml::queryIntAttribute(root, "distance", &distance) ||
        !MIXml::queryInt64Attribute(root, "win_duration", &winDuration)) {
        return RecordReader::failed(kLogText);
    }
    unload();
    m_distance = distance;
    m_winDuration = winDuration;
    m_titles = RecordReader::newArray();
    // The new constants are already stored here, so a failing title returns 0 with them in place
    // beside a shortened list.
    return RecordReader::readChildren<WonderTitle>(root, "wonder_title", m_titles, kLogText) ? 1 : 0;
}

void WonderParam::unload()
{
    // Only the titles go; the distance and win duration keep their values.
    RecordReader::drop(&m_titles);
}

WonderTitle* WonderParam::getWonderTitle(int32_t id)
{
    if (m_titles == nullptr) return nullptr;
    for (unsigned int i = 0; i < m_titles->count(); ++i) {
        auto* title = static_cast<WonderTitle*>(m_titles->objectAtIndex(i));
        // The title stays owned by m_titles, so a caller that needs it past a reload must retain
        // it.
        if (title->getId() == id) return title;
    }
    return nullptr;
}
