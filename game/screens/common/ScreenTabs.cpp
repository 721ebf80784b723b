/*
 * Builds each tab as two buttons on the same rectangle and lets the radio group switch between
 * them. A tab's action gets the tapped menu item as sender, which selectBySender traces back to
 * its tab.
 */
#include "screens/common/ScreenTabs.h"

#include "core/CCArray.h"
#include "data/StringResCache.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIRadioGroup.h"
#include "framework/ui/MIRadioGroupItem.h"

namespace ScreenTabs {

CCNode* add(MIRadioGroup* group, const char* textKey, const CCRect& rect, int touchPriority, CCNode* parent,
            CCObject* target, SEL_MenuHandler action, const ccColor3B& selectedText)
{
    ButtonLabelTTF* normal = ButtonLabelTTF::create("bg_button_6.png", "bg_button_6.png", getString(textKey), rect,
                                                    touchPriority, parent, target, action);
    // No target or action: tapping the tab that is already selected runs nothing.
    ButtonLabelTTF* selected = ButtonLabelTTF::create("bg_button_5.png", "bg_button_5.png", getString(textKey), rect,
                                                      touchPriority, parent, nullptr, nullptr);
    normal->setTextColor(kWhiteText);
    selected->setTextColor(selectedText);
    for (ButtonLabelTTF* button : {normal, selected}) button->getLabel()->enableShadow();
    auto* item = new MIRadioGroupItem(selected, normal);
    group->addItem(item);
    // Gives back the reference from new; the group holds the item from here on.
    item->release();
    return normal;
}

void selectBySender(MIRadioGroup* group, CCObject* sender)
{
    CCArray* items = group->getItems();
    // The sender sits somewhere inside a button, so the walk climbs its parents until one is a
    // button of the group. It ends without a selection at the top of the tree, or at once when the
    // sender is no node.
    for (auto* node = dynamic_cast<CCNode*>(sender); node != nullptr; node = node->getParent()) {
        for (unsigned int i = 0; i < items->count(); ++i) {
            auto* item = static_cast<MIRadioGroupItem*>(items->objectAtIndex(i));
            if (item->getOnNode() == node || item->getOffNode() == node) {
                group->select(node);
                return;
            }
        }
    }
}

}  // namespace ScreenTabs
