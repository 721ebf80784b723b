/*
 * Reads a building id and a level, then the features that open there, into an array that exists
 * from construction on, so reading and the destructor can use it without a null test.
 */
#include "data/features/FeatureUnlockLevel.h"

#include <tinyxml.h>

#include "data/RecordReader.h"
#include "data/features/FeatureUnlock.h"
#include "framework/MIXml.h"

FeatureUnlockLevel::FeatureUnlockLevel() : m_unlocks(RecordReader::newArray()) {}

FeatureUnlockLevel::~FeatureUnlockLevel()
{
    m_unlocks->release();
}

bool FeatureUnlockLevel::initWithXml(const TiXmlElement* element)
{
    if (!MIXml::queryIntAttribute(element, "building_id", &m_buildingId) ||
        !MIXml::queryIntAttribute(element, "level", &m_level)) {
        return RecordReader::failed("FeatureUnlockLevel");
    }
    return RecordReader::readChildren<FeatureUnlock>(element, "feature_unlock", m_unlocks, "FeatureUnlock");
}
