#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"
#include "scene/menus/CCMenuItem.h"

class MIMenu;
class MISprite;

// The icon of one reward inside its quality frame: a plain picture, or a button that reports a
// touch to a target.
class RewardSprite : public MINode
{
public:
    static constexpr int kGold = 800000;

    // What the widget shows of a reward; the model layer registers the reader of its rewards.
    struct View
    {
        bool resource = false;
        int32_t propertyId = 0;
        std::string icon;
        // -1: no quality (resources).
        int32_t quality = -1;
    };
    // The game hands the widget its reward records only; its reader is registered before any
    // reward widget is made (the launch does, and removes it only once every screen is gone).
    static void setReader(std::function<void(CCObject* reward, View* view)> reader);

    ~RewardSprite() override;

    // Sized and placed by the rectangle, then built, then added to the parent; a null target makes
    // a plain picture. Autoreleased.
    static RewardSprite* create(CCObject* reward, const CCRect& relativeRect, int32_t touchPriority, CCNode* parent,
                                CCObject* target, SEL_MenuHandler selector);

    virtual CCObject* getReward() { return m_reward; }
    // Rebuilds the picture; null hides the widget.
    virtual void setReward(CCObject* reward);
    virtual bool isPlainResourceIcon() { return m_plainResourceIcon; }
    // Takes effect at the next rebuild.
    virtual void setPlainResourceIcon(bool plain) { m_plainResourceIcon = plain; }

    void initWithReward(CCObject* reward, CCObject* target, SEL_MenuHandler selector);
    void updateView();

    MIMenu* getMenu() { return m_menu; }
    MISprite* getIcon() { return m_icon; }
    MISprite* getFrame() { return m_frame; }

private:
    void dropPieces();

    CCObject* m_reward = nullptr;
    bool m_plainResourceIcon = true;
    MIMenu* m_menu = nullptr;
    MISprite* m_icon = nullptr;
    MISprite* m_frame = nullptr;
    CCObject* m_target = nullptr;
    SEL_MenuHandler m_selector = nullptr;
};
