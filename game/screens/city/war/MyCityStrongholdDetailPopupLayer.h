#pragma once

#include <cstdint>

#include "framework/ui/BrennmarPopupLayer.h"

class MyCityStrongholdDetailContainer;

// The scrolling list of the figures behind one of the stronghold's rows, refreshed every second.
class MyCityStrongholdDetailPopupLayer : public BrennmarPopupLayer
{
public:
    ~MyCityStrongholdDetailPopupLayer() override;

    // Autoreleased.
    static MyCityStrongholdDetailPopupLayer* create(int32_t propertyId);

    bool show(int argument) override;
    void updateByData() override;
    void updateBySecond() override;
    const char* getHelpFileName() override;

    int32_t getPropertyId() const { return m_propertyId; }
    MyCityStrongholdDetailContainer* getContainer() const { return m_container; }

private:
    explicit MyCityStrongholdDetailPopupLayer(int32_t propertyId);

    int32_t m_propertyId;
    MyCityStrongholdDetailContainer* m_container = nullptr;
};
