#pragma once

#include "scene/CCScene.h"

// A scene that, for its duration, shows the outgoing running scene and the incoming one together,
// then hands over to the incoming scene through the director. No touch is dispatched while it runs.
class CCTransitionScene : public CCScene
{
public:
    CCTransitionScene() = default;
    ~CCTransitionScene() override;

    // False for a null incoming scene. Without a running scene the outgoing one is a new empty scene.
    virtual bool initWithDuration(float duration, CCScene* scene);
    // The incoming scene is drawn last.
    virtual void sceneOrder();

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    // Dropped before it ever ran: stops its own actions and those of an incoming scene that never
    // started, but leaves the outgoing scene (still the running one) alone.
    void discardUnplayed(const CCScene* keep);
    // Draws both scenes, the one on top last.
    void draw() override;

    // Steps run as callbacks while the transition plays.
    void finish();
    void hideOutShowIn();
    void setNewScene(float dt);

    CCScene* getInScene() { return m_pInScene; }
    CCScene* getOutScene() { return m_pOutScene; }
    float getDuration() const { return m_fDuration; }

protected:
    CCScene* m_pInScene = nullptr;
    CCScene* m_pOutScene = nullptr;
    float m_fDuration = 0.0f;
    bool m_bIsInSceneOnTop = false;
    // Copied from the director when the transition hands over.
    bool m_bIsSendCleanupToScene = false;
    // The incoming scene has been handed to the director.
    bool m_bHandedOver = false;
};
