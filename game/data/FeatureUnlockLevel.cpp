/*
 * Reads one building level and the features it opens; the id and level come first, so a failure
 * there leaves the list empty.
 */
#include "data/FeatureUnlockLevel.h"

#include "data/DataXml.h"
#include "data/FeatureUnlock.h"
#include "framework/MIXml.h"

// Created here so that FeatureUnlockCache can walk the list without a null check.
FeatureUnlockLevel::FeatureUnlockLevel() : m_unlocks(DataXml::newArray()) {}

FeatureUnlockLevel::~FeatureUnlockLevel()
{
    m_unlocks->release();
}

bool FeatureUnlockLevel::initWithXml(const TiXmlElement* element)
{
    if (!MIXml::queryIntAttribute(element, "building_id", &m_buildingId) ||
        !MIXml::queryIntAttribute(element, "level", &m_level)) {
        return DataXml::failed("FeatureUnlockLevel");
    }
    return DataXml::readRecords<FeatureUnlock>(element, "feature_unlock", m_unlocks, "FeatureUnlock") != 0;
}
