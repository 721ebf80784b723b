#pragma once

#include "framework/ui/MIPopupLayer.h"

class CCArray;
class CCMenu;
class CCString;

// The message box: a text with one (mode 0) or two (mode 1) buttons. The pressed button's tag
// (1001 OK, 1002 cancel), the box's message tag and the caller's user data reach the current main
// layer's handleMessageResult when the box reports. Subclasses give it its look (buildContent)
// and its animations; the box reports when its close has finished.
class MIMessageLayer : public MIPopupLayer
{
public:
    static constexpr int kOkTag = 1001;
    static constexpr int kCancelTag = 1002;

    MIMessageLayer() = default;
    ~MIMessageLayer() override;

    using MIPopupLayer::show;
    // Shows the box on the current main layer with the subclass's buttons; the message tag
    // becomes the node tag. False when no main layer is current. The user data is kept alive
    // until the box is gone.
    virtual bool show(const char* text, int mode, int extra, CCObject* userData, int tag);
    // Fills buttons with the menu items in order (OK first); the base adds none.
    virtual bool buildContent(CCArray* buttons, const char* text, int mode, int extra, CCObject* userData,
                              int tag);
    // Hands (clicked tag, message tag, user data) to the current main layer; dropped when none.
    virtual void reportResult();

    void onButtonClicked(CCObject* sender);

    int getMode() const { return m_mode; }
    // 1002 until a button is pressed.
    int getClickedTag() const { return m_clickedTag; }
    CCObject* getMessageUserData() { return m_userData; }
    CCMenu* getMenu() { return m_menu; }
    CCString* getClickSound() { return m_clickSound; }
    // Retains the new sound, releases the old; null plays nothing.
    void setClickSound(const char* file);

private:
    int m_mode = 0;
    int m_clickedTag = kCancelTag;
    CCObject* m_userData = nullptr;
    CCMenu* m_menu = nullptr;
    CCString* m_clickSound = nullptr;
};
