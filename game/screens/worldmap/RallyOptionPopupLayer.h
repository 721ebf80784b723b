#pragma once

#include <cstdint>

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"

// The waiting times before an attack on a city or the wonder leaves, so that allies can join: a
// tile each, which opens the march preparation with the tile's position as the rally option.
class RallyOptionPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kOptionCount = 6;

    ~RallyOptionPopupLayer() override;
    // Retains the target (null for the wonder). Autoreleased.
    static RallyOptionPopupLayer* create(int32_t kind, CCObject* target);

    bool show(int argument) override;
    const char* getHelpFileName() override { return "rally_option.hlp"; }

    int32_t getKind() const { return m_kind; }
    void setKind(int32_t kind) { m_kind = kind; }
    CCObject* getTarget() const { return m_target; }
    void setTarget(CCObject* target) { m_target = target; }
    // The tiles offered: as many of the six as the durations list has entries.
    int32_t getOptionCount() const;
    // Replaces this popup with the march preparation for the option.
    void chooseOption(int32_t index);

private:
    RallyOptionPopupLayer(int32_t kind, CCObject* target) : m_kind(kind), m_target(target) {}

    int32_t m_kind;
    Retained<CCObject> m_target;
};
