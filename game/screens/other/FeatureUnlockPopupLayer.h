#pragma once

#include <cstdint>

#include "framework/ui/BrennmarPopupLayer.h"

class FeatureUnlockLevel;

// Shows what a building level has unlocked: a banner over one turning picture per feature.
// Appears in place; taps in the first two seconds are ignored so the tap that finished the
// building does not dismiss it, any tap after that closes it.
class FeatureUnlockPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int64_t kIgnoreTapsMillis = 2000;
    static constexpr float kShineTurnSeconds = 8.0f;

    explicit FeatureUnlockPopupLayer(FeatureUnlockLevel* entry);
    ~FeatureUnlockPopupLayer() override;

    // The entry the finished level unlocks (retained). Autoreleased.
    static FeatureUnlockPopupLayer* create(FeatureUnlockLevel* entry);

    bool show(int argument) override;
    void onTapped(CCObject* sender);

    FeatureUnlockLevel* getEntry() const { return m_entry; }

private:
    FeatureUnlockLevel* m_entry = nullptr;
    int64_t m_closableAt = 0;
};
