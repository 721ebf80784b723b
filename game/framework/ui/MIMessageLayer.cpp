#include "framework/ui/MIMessageLayer.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "framework/MI.h"
#include "framework/net/MIMainLayer.h"
#include "scene/menus/CCMenu.h"
#include "scene/menus/CCMenuItem.h"

MIMessageLayer::~MIMessageLayer()
{
    if (m_userData != nullptr) m_userData->release();
    if (m_clickSound != nullptr) m_clickSound->release();
}

bool MIMessageLayer::show(const char* text, int mode, int extra, CCObject* userData, int tag)
{
    // Before the popup's show, which names it in the log.
    setTag(tag);
    if (!MIPopupLayer::show(0)) return false;
    m_mode = mode;
    // The caller often hands over an object nothing else keeps until the answer comes back.
    if (userData != nullptr) userData->retain();
    if (m_userData != nullptr) m_userData->release();
    m_userData = userData;

    m_menu = CCMenu::create();
    m_menu->setPosition(CCPoint(0, 0));
    // Registered after the popup at the same priority, so it sees touches before the popup
    // swallows them.
    m_menu->setTouchPriority(getTouchPriority());
    addChild(m_menu, 1);

    auto* buttons = new CCArray();
    buttons->init();
    buildContent(buttons, text != nullptr ? text : "", mode, extra, userData, tag);
    const unsigned int count = buttons->count();
    if ((mode == 0 || mode == 1) && count > 0) static_cast<CCNode*>(buttons->objectAtIndex(0))->setTag(kOkTag);
    if (mode == 1 && count > 1) static_cast<CCNode*>(buttons->objectAtIndex(1))->setTag(kCancelTag);
    for (unsigned int i = 0; i < count; ++i) {
        auto* item = static_cast<CCMenuItem*>(buttons->objectAtIndex(i));
        item->setTarget(this, menu_selector(MIMessageLayer::onButtonClicked));
        m_menu->addChild(item);
    }
    buttons->release();
    return true;
}

bool MIMessageLayer::buildContent(CCArray* /*buttons*/, const char* /*text*/, int /*mode*/, int /*extra*/,
                                  CCObject* /*userData*/, int /*tag*/)
{
    return true;
}

void MIMessageLayer::onButtonClicked(CCObject* sender)
{
    // One answer per box: a second press during the close animation would report twice.
    if (m_menu != nullptr) m_menu->setEnabled(false);
    if (m_clickSound != nullptr) {
        MI::sharedMI()->playEffect(m_clickSound->getCString(), false);
    }
    if (auto* node = dynamic_cast<CCNode*>(sender)) m_clickedTag = node->getTag();
    close(0);
}

void MIMessageLayer::reportResult()
{
    if (MIMainLayer* mainLayer = MIMainLayer::getCurrentMainLayer()) {
        mainLayer->handleMessageResult(m_clickedTag, getTag(), m_userData);
    }
}

void MIMessageLayer::setClickSound(const char* file)
{
    if (m_clickSound != nullptr) m_clickSound->release();
    m_clickSound = file != nullptr ? new CCString(file) : nullptr;
}
