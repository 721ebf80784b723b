/*
 * Shows one gem socket of a piece of gear and offers the action that fits its state. init builds
 * the fixed parts and both buttons, then updateByData reads the socket and sets icon, texts and
 * the visible button. The gem is not stored here but looked up in the shared GearData each time,
 * so a change shows at the next updateByData. Embedding goes on through the inventory popup,
 * removal through a request to the server.
 */
#include "screens/hero/GemSprite.h"

#include <string>

#include "core/CCString.h"
#include "data/Effect.h"
#include "data/StringResCache.h"
#include "data/gear/GearData.h"
#include "data/gear/GearGemEmbedParam.h"
#include "data/items/Item.h"
#include "framework/MIUtils.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIPopupLayer.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "protocol/gear/ProtocolGearRemoveGem.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenText.h"
#include "screens/common/TextOf.h"
#include "screens/hero/InventoryPopupLayer.h"

GemSprite::GemSprite(GearData* gear, int slot) : m_gear(gear), m_slot(slot) {}

GemSprite::~GemSprite() = default;

GemSprite* GemSprite::create(GearData* gear, int slot, const CCRect& relativeRect, int touchPriority, CCNode* parent)
{
    auto* socket = new GemSprite(gear, slot);
    ScreenText::placePage(socket, touchPriority, relativeRect, parent);
    return socket;
}

bool GemSprite::init()
{
    const float b = imageWidthRatio("frame_quality_0.png", 0.63f, this);
    const float c = imageWidthRatio("bg_button_7.png", 0.32f, this);
    // The width left for the texts beside the icon, whose own width b comes from the frame image
    // at height 0.63.
    const float e = 1 - b - 0.02f;
    MIScale9Sprite::create("bg_popup_2.png", CCRect(0.5f, 0.5f, 1, 1), CCRect(6, 6, 16, 19), this, 1);
    m_iconRect = CCRect(b / 2 + 0.025f, 0.66f, b, 0.63f);
    // The frame goes in at z-order 2 so that the gem icon, which updateByData makes anew in the
    // same rectangle, does not cover it.
    addChild(MISprite::create("frame_quality_0.png", m_iconRect, this, 0), 2);
    MISprite::create("bg_text_13.png", CCRect(b + 0.045f + e / 2, 0.8175f, e, 0.252f), this, 1);
    m_nameLabel = MILabelTTF::create("", 0.1386f, CCRect(b + 0.045f + e / 2, 0.8175f, 0.95f * e, 0.252f), this, 1, 0, 1);
    m_nameLabel->setColor(ScreenText::kWhite);
    m_nameLabel->enableShadow();
    m_effectLabel = ScreenText::label("", 0.14175f, CCRect(b + 0.02f + e / 2, 0.5025f, 0.95f * e, 0.189f), this, 0,
                                      ScreenText::kGold);
    // Both buttons share this rectangle, which works because updateByData shows exactly one of
    // them.
    const CCRect buttonRect(c / 2 + 0.025f, 0.185f, c, 0.32f);
    m_embedButton = ButtonLabelTTF::create("bg_button_7.png", "bg_button_7.png", getString("embed_gem"), buttonRect,
                                           getTouchPriority(), this, this, menu_selector(GemSprite::onEmbedClicked));
    m_removeButton = ButtonLabelTTF::create("bg_button_7.png", "bg_button_7.png", getString("unembed_gem"), buttonRect,
                                            getTouchPriority(), this, this, menu_selector(GemSprite::onRemoveClicked));
    for (ButtonLabelTTF* button : {m_embedButton.get(), m_removeButton.get()}) button->setTextColor(ScreenText::kWhite);
    // Has to come last: it writes to the labels and buttons created above.
    updateByData();
    return true;
}

Item* GemSprite::gem() const
{
    // The slot must lie within the gear's sockets, and a null entry there means an empty socket.
    return m_gear->getGems()[static_cast<size_t>(m_slot)];
}

void GemSprite::updateByData()
{
    MINode::updateByData();
    Item* held = gem();
    // The old icon leaves the parent before its replacement is made; otherwise icons would stack
    // up with every update.
    if (m_icon != nullptr) m_icon->removeFromParentAndCleanup(true);
    const char* image = held != nullptr ? held->getBgImage()->getCString() : "face_unknown.png";
    m_icon = MISprite::create(image, m_iconRect, this, 1);
    if (held != nullptr) {
        // For a gem, the item's param is the effect type and its sub-param the effect's value. The
        // type also chooses how the value is formatted.
        const auto type = static_cast<int32_t>(held->getParam());
        ScreenText::setText(m_nameLabel, textOf(held->getName()));
        ScreenText::setText(m_effectLabel, std::string(Effect::getTypeName(type)) +
                                               Effect::formatValue(type, static_cast<int32_t>(held->getSubParam())));
    } else {
        ScreenText::setText(m_nameLabel, getString("no_gem_embed"));
        ScreenText::setText(m_effectLabel, getString("no_effect"));
    }
    m_embedButton->setVisible(held == nullptr);
    m_removeButton->setVisible(held != nullptr);
}

void GemSprite::onEmbedClicked(CCObject*)
{
    // The socket must sit somewhere below a popup when this is called, as the walk upward ends at
    // the first one it finds. The inventory opens as a child of that popup.
    MIPopupLayer* detail = nullptr;
    // The gear detail holds the socket.
    for (CCNode* up = getParent(); detail == nullptr; up = up->getParent()) detail = dynamic_cast<MIPopupLayer*>(up);
    // The param carries gear id and slot to the inventory, telling it where the chosen gem goes.
    // The release after the popup is shown gives up the reference from new.
    auto* target = new GearGemEmbedParam(m_gear->getId(), m_slot);
    detail->showChildPopup(InventoryPopupLayer::create(InventoryPopupLayer::kEmbedMode, target), 2);
    target->release();
}

void GemSprite::onRemoveClicked(CCObject*)
{
    // Sends the request and changes nothing on screen; the socket looks the same until
    // updateByData finds it empty.
    ScreenActions::send(new ProtocolGearRemoveGem(m_gear->getId(), m_slot, 0));
}
