#pragma once

#include "framework/ui/MILayer.h"

class CCScene;

// Loads a new main layer's declared resources behind a progress display, one a frame so that the
// display moves between them, then builds the layer and fades to it. The facade queues the
// target's resources, starts the loading layer and shows it in a scene of its own; the game's
// loading screen gives it its look.
class MILoadingLayer : public MILayer
{
public:
    static constexpr float kFadeSeconds = 0.5f;
    // Tries of a failing image within one step before it is counted as done.
    static constexpr int kMaxLoadTries = 3;

    MILoadingLayer() = default;
    // Gives back the target when loading never finished.
    ~MILoadingLayer() override;

    // Takes over the caller's reference to the target layer and keeps the scene; the target's
    // resources are already queued.
    virtual bool startLoading(MILayer* target, CCScene* scene);
    virtual bool onLoadingStarted(int total);
    virtual void onLoadingProgress(int loaded, int total);
    // Builds the target and fades to its scene.
    virtual void finishLoading();

    // Schedules loadNextResource every frame.
    void onEnterTransitionDidFinish() override;
    // Loads the first pending declaration.
    void loadNextResource(float delta);

    int getLoadedCount() const { return m_loadedCount; }
    int getTotal() const { return m_total; }
    MILayer* getTargetLayer() { return m_targetLayer; }
    CCScene* getTargetScene() { return m_targetScene; }

private:
    int m_loadedCount = 0;
    int m_total = 0;
    MILayer* m_targetLayer = nullptr;
    CCScene* m_targetScene = nullptr;
};
