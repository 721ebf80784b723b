#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCArray;
class TiXmlElement;

// A tip sequence, the screen (layer) it appears on and the condition that brings it up.
class FeatureTipGroup : public CCObject
{
public:
    // Requirement types: "building" 1, "quest" 2, "first_time" 3, "item" 4, "gem" 5.
    enum Requirement : int32_t
    {
        kBuilding = 1,
        kQuest = 2,
        kFirstTime = 3,
        kItem = 4,
        kGem = 5
    };

    FeatureTipGroup();
    ~FeatureTipGroup() override;

    // "id", "layer_id", "requirement_type", "param" and "sub_param" are required, then the
    // "feature_tip" children. False, logged as "FeatureTipGroup failed to init", on a missing
    // attribute or a failing tip (the tips before it stay). An unknown requirement type is kept
    // as -1 and never triggers.
    bool initWithXml(const TiXmlElement* element);

    // Also the id an account remembers once the tips were shown.
    virtual int32_t getId() const { return m_id; }
    virtual int32_t getLayerId() const { return m_layerId; }
    virtual int32_t getRequirementType() const { return m_requirementType; }
    // Building id, quest group type or item id, as the requirement type says.
    virtual int32_t getParam() const { return m_param; }
    // Building level or quest id.
    virtual int32_t getSubParam() const { return m_subParam; }
    // FeatureTips in file order; never null.
    virtual CCArray* getTips() const { return m_tips; }

    // Whether the group's tips are due on the layer for the parameter (the building, item or other
    // value the screen is about). With skipShown, a group the current account has seen is not.
    bool isTriggered(int32_t layerId, int32_t param, bool skipShown) const;

    // The requirement type's number, or -1.
    static int32_t requirementFromName(const char* name);

private:
    int32_t m_id = -1;
    int32_t m_layerId = 0;
    int32_t m_requirementType = -1;
    int32_t m_param = 0;
    int32_t m_subParam = 0;
    CCArray* m_tips;
};
