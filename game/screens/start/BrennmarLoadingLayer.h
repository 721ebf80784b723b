#pragma once

#include "framework/ui/MILoadingLayer.h"

class MILabelTTF;
class MISprite;

// The overlay of a main-layer change that has resources to load: a picture, a turning waiting
// sign and a random tip. It shows no progress figure.
class BrennmarLoadingLayer : public MILoadingLayer
{
public:
    static constexpr float kSignStepSeconds = 0.05f;
    static constexpr float kSignStepDegrees = 30.0f;

    BrennmarLoadingLayer() = default;
    ~BrennmarLoadingLayer() override;

    // Builds the view; needs "strong_vs_weak.png" and "tag_waiting.png" loaded.
    bool onLoadingStarted(int total) override;

    MISprite* getWaitingSign() { return m_waitingSign; }
    MILabelTTF* getTipLabel() { return m_tip; }

private:
    MISprite* m_waitingSign = nullptr;
    MILabelTTF* m_tip = nullptr;
};
