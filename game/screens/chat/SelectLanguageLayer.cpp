/*
 * Builds the popup from which the player picks a chat channel. create only declares the images;
 * show lays out the frame, the title and the table and fills the table from the channel cache. A
 * tap in the table sends the request, and its successful answer arrives in handleNetworkResult,
 * which closes the popup.
 */
#include "screens/chat/SelectLanguageLayer.h"

#include "data/StringResCache.h"
#include "data/chat/ChatChannelCache.h"
#include "framework/MIUtils.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "protocol/chat/ProtocolSelectChatChannel.h"
#include "screens/chat/SelectLanguageTableView.h"

SelectLanguageLayer* SelectLanguageLayer::create()
{
    auto* popup = new SelectLanguageLayer();
    popup->autorelease();
    popup->setTag(kTag);
    popup->setAnimationStyle(kScalePop);
    for (const char* image : {"bg_popup_2.png", "title_text_bg_1.png", "bg_button_3.png", "button_close.png"})
        popup->addImageResource(image, false);
    return popup;
}

bool SelectLanguageLayer::show(int argument)
{
    // The base class goes first: when it refuses, nothing is added and no table is made.
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float p = 0.4f * getAspectScale();
    MIScale9Sprite::create("bg_popup_2.png", CCRect(0.5f, 0.5f, p, 0.7f), CCRect(6, 6, 16, 19), this, 1);
    addCloseButton(p, 0.7f);
    const float titleWidth = imageWidthRatio("title_text_bg_1.png", 0.07f, this);
    MISprite::create("title_text_bg_1.png", CCRect(0.5f, 0.78f, titleWidth, 0.07f), this, 1);
    MILabelTTF* label = MILabelTTF::create(getString("chat_channel"), 0.035f,
                                           CCRect(0.5f, 0.78f, 1.0f, 0.07f), this, 1, 1, 1);
    label->setColor(ccColor3B{255, 204, 17});
    // The table runs from 0.185 to 0.724 of the height, inside the frame (0.15 to 0.85) and just
    // below the title, which starts at 0.745.
    m_tableView = SelectLanguageTableView::create(CCRect(0.5f, 0.4545f, 0.9f * p, 0.539f), 4.5f,
                                                  getTouchPriority(), this);
    m_tableView->setData(ChatChannelCache::sharedChatChannelCache()->getChannels(), 1);
    return true;
}

bool SelectLanguageLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    // A failed request leaves the list open, so the player can choose again.
    if (protocol->getCode() == ProtocolSelectChatChannel::kCode && protocol->getResult() == 0)
        onCloseButtonClicked();
    return false;
}
