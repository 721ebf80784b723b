#pragma once

#include <cstdint>

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"
#include "screens/common/ScreenTags.h"

class BrennmarFunButtonGroupTableView;
class CCArray;
class MISprite;

// The strip of function buttons along the bottom of the HUDs. Buttons whose screen needs data
// send a query; the group opens the screen when the reply comes back, but only for queries the
// buttons sent (origin 0), never for the refreshes the opened screens send themselves.
class BrennmarFunButtonGroup : public MINode
{
public:
    static constexpr int kTag = ScreenTag::kFunctionButtons;

    ~BrennmarFunButtonGroup() override;

    // Covers the rectangle of the parent and is added to it. Autoreleased.
    static BrennmarFunButtonGroup* create(const CCRect& relativeRect, int touchPriority, CCNode* parent);

    bool init() override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    void updateByData() override;
    void updateBySecond() override;

    BrennmarFunButtonGroupTableView* getTableView() { return m_tableView; }

    // The function names in button order.
    static CCArray* createFunctionNames();
    // The mail box the mail list showed last (0 until it showed one); the mail button opens it.
    static int32_t getLastMailBox();
    static void setLastMailBox(int32_t box);

private:
    void layout();
    void refreshCounters();

    BrennmarFunButtonGroupTableView* m_tableView = nullptr;
    MISprite* m_background = nullptr;
};
