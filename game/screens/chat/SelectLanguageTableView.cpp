/*
 * Draws each channel as a row with one centred label and turns a tap into a request to the server.
 * The table does not close anything itself; the popup around it waits for the answer.
 */
#include "screens/chat/SelectLanguageTableView.h"

#include "core/CCString.h"
#include "data/chat/ChatChannel.h"
#include "framework/MI.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "protocol/chat/ProtocolSelectChatChannel.h"
#include "scene/extensions/CCTableViewCell.h"

SelectLanguageTableView* SelectLanguageTableView::create(const CCRect& relativeRect, float visibleCellCount,
                                                         int touchPriority, CCNode* parent)
{
    return place(new SelectLanguageTableView(), relativeRect, visibleCellCount, touchPriority, parent);
}

void SelectLanguageTableView::fillCell(CCTableViewCell* cell, CCObject* item)
{
    // A cell that was filled before still carries its old label; without this the texts would lie
    // on top of each other.
    cell->removeChildByTag(kLabelTag, true);
    auto* channel = static_cast<ChatChannel*>(item);
    const float k = imageWidthRatio("bg_button_3.png", 0.88f, cell);
    CCString* text = channel->getText();
    MILabelTTF* label = MILabelTTF::create(text != nullptr ? text->getCString() : "", 0.33f,
                                           CCRect(0.5f, 0.5f, k, 0.88f), cell, 1, 1, 1);
    label->setTag(kLabelTag);
}

void SelectLanguageTableView::onItemTouched(CCNode*, CCObject* item)
{
    // The cast is unchecked, so the list given to the table must hold ChatChannel objects only.
    MI::sharedMI()->sendProtocol(new ProtocolSelectChatChannel(static_cast<ChatChannel*>(item)->getId()), true);
}
