/*
 * Parses one feature entry and maps feature names and building ids to feature numbers. initWithXml
 * takes the two texts first and then resolves the feature name through featureFromName, whose
 * result is simply the position in kFeatureNames.
 */
#include "data/features/FeatureUnlock.h"

#include <tinyxml.h>

#include <cstring>

#include "core/CCString.h"
#include "data/RecordReader.h"

namespace {

// By feature number; there is no feature 2.
const char* const kFeatureNames[] = {
    "campaign", "casino",     nullptr, "harvest", "lair",           "hostile_player",   "alliance",
    "wonder",   "gem_shop",   "gear",  "forge",   "prestige_title", "hero_skill_point", "book_of_leadership",
    "rally",    "embed_rune",
};

}  // namespace

FeatureUnlock::~FeatureUnlock()
{
    RecordReader::drop(&m_image);
    RecordReader::drop(&m_name);
}

bool FeatureUnlock::initWithXml(const TiXmlElement* element)
{
    const char* feature = nullptr;
    if (!RecordReader::readText(element, "image", &m_image) ||
        !RecordReader::readText(element, "name", &m_name) ||
        (feature = element->Attribute("feature")) == nullptr) {
        return RecordReader::failed("FeatureUnlock");
    }
    m_feature = featureFromName(feature);
    return true;
}

int32_t FeatureUnlock::featureFromName(const char* name)
{
    if (name != nullptr) {
        for (int32_t feature = 0;
             feature < static_cast<int32_t>(sizeof kFeatureNames / sizeof kFeatureNames[0]); ++feature) {
            // The null entry at index 2 has to be skipped before strcmp, which needs a valid
            // pointer. "harvest" is found at index 3 and returns 3, so a name inserted in the
            // middle would renumber all those after it.
            if (kFeatureNames[feature] != nullptr && std::strcmp(name, kFeatureNames[feature]) == 0)
                return feature;
        }
    }
    // A null name is logged as an empty string, because %s needs a valid pointer.
    CCLog("wrong feature:%s", name != nullptr ? name : "");
    return -1;
}

int32_t FeatureUnlock::featureOfBuilding(int32_t buildingId)
{
    switch (buildingId) {
        case 6:
            return 1;
        case 12:
            return 7;
        default:
            return -1;
    }
}
