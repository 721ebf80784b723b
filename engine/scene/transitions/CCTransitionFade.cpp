/*
 * Plays the whole fade as one action sequence on a colour layer: cover, swap the scenes, uncover,
 * finish. The create calls build and initialise the transition, onEnter adds the layer and starts
 * the sequence, and onExit takes the layer away. The base class holds both scenes and supplies the
 * two callbacks that swap them and end the transition.
 */
#include "scene/transitions/CCTransitionFade.h"

#include "scene/CCLayerColor.h"
#include "scene/actions/CCCallFunc.h"
#include "scene/actions/CCFadeIn.h"
#include "scene/actions/CCFadeOut.h"
#include "scene/actions/CCSequence.h"

CCTransitionFade* CCTransitionFade::create(float duration, CCScene* scene, const ccColor3B& color)
{
    auto* transition = new CCTransitionFade();
    if (!transition->initWithDuration(duration, scene, color)) {
        delete transition;
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

CCTransitionFade* CCTransitionFade::create(float duration, CCScene* scene)
{
    return create(duration, scene, ccColor3B{0, 0, 0});
}

bool CCTransitionFade::initWithDuration(float duration, CCScene* scene)
{
    return initWithDuration(duration, scene, ccColor3B{0, 0, 0});
}

bool CCTransitionFade::initWithDuration(float duration, CCScene* scene, const ccColor3B& color)
{
    if (!CCTransitionScene::initWithDuration(duration, scene)) return false;
    // Alpha starts at zero, so the layer hides nothing until the fade-in raises it.
    m_tColor = ccColor4B{color.r, color.g, color.b, 0};
    return true;
}

void CCTransitionFade::onEnter()
{
    CCTransitionScene::onEnter();

    CCLayerColor* layer = CCLayerColor::create(m_tColor);
    // The base draws the incoming scene last, so left visible it would show before the colour
    // covers the screen.
    m_pInScene->setVisible(false);
    addChild(layer, 2, kSceneFadeTag);
    layer->runAction(CCSequence::create(CCFadeIn::create(m_fDuration / 2),
                                        CCCallFunc::create(this, callfunc_selector(CCTransitionScene::hideOutShowIn)),
                                        CCFadeOut::create(m_fDuration / 2),
                                        CCCallFunc::create(this, callfunc_selector(CCTransitionScene::finish)),
                                        nullptr));
}

void CCTransitionFade::onExit()
{
    CCTransitionScene::onExit();
    // With its cleanup: a fade cut short still runs the actions that call back into this scene.
    removeChildByTag(kSceneFadeTag, true);
}
