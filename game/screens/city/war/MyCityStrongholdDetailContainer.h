#pragma once

#include <cstdint>

#include "framework/ui/MINode.h"

class CCArray;

// The figures behind one of the stronghold's rows, two to a line, each "name:value" of a
// property of the player; it grows downwards when its lines do not fit.
class MyCityStrongholdDetailContainer : public MINode
{
public:
    ~MyCityStrongholdDetailContainer() override;

    // Sized and placed by the rectangle, not added (a scroll view adopts it). Autoreleased.
    static MyCityStrongholdDetailContainer* create(int32_t propertyId, const CCRect& relativeRect, CCNode* parent);
    // The property ids shown for the row's property, -1 for a blank cell; empty for others.
    static CCArray* createIdList(int32_t propertyId);

    bool init() override;
    void updateByData() override;
    void updateBySecond() override;

    CCArray* getIds() const { return m_ids; }
    // MILabelTTF, one per id.
    CCArray* getLabels() const { return m_labels; }

private:
    explicit MyCityStrongholdDetailContainer(int32_t propertyId);
    void refreshLabels();

    int32_t m_propertyId;
    CCArray* m_ids;
    CCArray* m_labels;
};
