/*
 * Lists the servers and acts on a touch according to the mode of the SelectServerLayer that holds
 * the table. A pick for the welcome popup travels back to the current main layer as a message
 * result, while the other modes go on to the e-mail form, the Facebook login or a registration.
 * The mode is read at the moment of the touch.
 */
#include "screens/start/SelectServerItemTableView.h"

#include "core/CCString.h"
#include "data/ServerInfo.h"
#include "framework/MI.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/MILabelTTF.h"
#include "model/GamePlatformBridge.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/start/LoginNewIDLayer.h"
#include "screens/start/SelectServerLayer.h"
#include "screens/start/StartLogin.h"
#include "screens/start/StartTable.h"

namespace {

constexpr int kOkButton = 1001;
constexpr float kFont = 0.5f;

}  // namespace

SelectServerItemTableView* SelectServerItemTableView::create(const CCRect& relativeRect, float visibleRows,
                                                             int touchPriority, SelectServerLayer* parent)
{
    auto* table = new SelectServerItemTableView();
    // A plain pointer without a reference: the layer retains this table, so retaining the layer
    // here would keep both alive for good.
    table->m_list = parent;
    table->setTag(kTag);
    return place(table, relativeRect, visibleRows, touchPriority, parent, 1, 1);
}

void SelectServerItemTableView::fillCell(CCTableViewCell* cell, CCObject* item)
{
    StartTable::removeTagged(cell, {kNameTag, kRecommendTag});
    // One server a row: every row has its server.
    auto* server = static_cast<ServerInfo*>(item);
    MILabelTTF* name =
        MILabelTTF::create(server->getName()->getCString(), kFont, CCRect(0.5f, 0.5f, 1.0f, 1.0f), cell, 1, 1, 1);
    name->setColor(ccColor3B{255, 204, 17});
    name->setTag(kNameTag);
    // Shares the row with the centred name: it is 0.9 wide and left-aligned, so its text starts at
    // 0.05.
    MILabelTTF* recommend =
        MILabelTTF::create(server->getRecommendText(), kFont, CCRect(0.5f, 0.5f, 0.9f, 1.0f), cell, 1, 0, 1);
    // Red for a hot server, light blue for any other, whatever the text says.
    recommend->setColor(server->isHot() ? ccColor3B{255, 0, 0} : ccColor3B{0, 227, 255});
    recommend->setTag(kRecommendTag);
}

void SelectServerItemTableView::onItemTouched(CCNode* /*node*/, CCObject* item)
{
    auto* server = static_cast<ServerInfo*>(item);
    MIMainLayer* screen = MIMainLayer::getCurrentMainLayer();
    switch (m_list->getMode()) {
    case SelectServerLayer::kPickForWelcome:
        // The pick is reported as if OK had been pressed in a message box with tag 0, the server
        // being its data. The list closes only after the screen has taken it; the other modes
        // leave it open here.
        screen->handleMessageResult(kOkButton, 0, server);
        m_list->onCloseButton();
        break;
    case SelectServerLayer::kLoginByEmail:
        screen->showPopup(LoginNewIDLayer::create(server));
        break;
    case SelectServerLayer::kFacebook:
        selectServer("", server);
        break;
    case SelectServerLayer::kRegister:
        StartLogin::registerAccount(server, false);
        break;
    // create accepts any number as a mode, and an unknown one makes touches do nothing.
    default:
        break;
    }
}
