#pragma once

#include "core/math/ccTypes.h"
#include "scene/transitions/CCTransitionScene.h"

// Fades the screen to a colour over half the duration, swaps the scenes while it is covered, and
// fades back over the other half.
class CCTransitionFade : public CCTransitionScene
{
public:
    // The colour layer's tag among the transition's children.
    static constexpr int kSceneFadeTag = static_cast<int>(0xFADEFADE);

    CCTransitionFade() = default;

    // Null when initialisation fails. Without a colour the fade goes through black.
    static CCTransitionFade* create(float duration, CCScene* scene, const ccColor3B& color);
    static CCTransitionFade* create(float duration, CCScene* scene);

    bool initWithDuration(float duration, CCScene* scene) override;
    virtual bool initWithDuration(float duration, CCScene* scene, const ccColor3B& color);

    void onEnter() override;
    void onExit() override;

protected:
    ccColor4B m_tColor = {0, 0, 0, 0};
};
