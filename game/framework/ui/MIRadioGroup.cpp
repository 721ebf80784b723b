#include "framework/ui/MIRadioGroup.h"

#include "core/CCArray.h"
#include "framework/ui/MIRadioGroupItem.h"
#include "scene/CCNode.h"

namespace {

// A page has no off node.
void show(CCNode* node, bool visible)
{
    if (node != nullptr) node->setVisible(visible);
}

}  // namespace

MIRadioGroup::MIRadioGroup() : m_items(new CCArray())
{
    m_items->init();
}

MIRadioGroup::~MIRadioGroup()
{
    m_items->release();
}

void MIRadioGroup::addItem(MIRadioGroupItem* item)
{
    m_items->addObject(item);
}

void MIRadioGroup::select(CCNode* sender)
{
    for (unsigned int i = 0; i < m_items->count(); ++i) {
        auto* item = static_cast<MIRadioGroupItem*>(m_items->objectAtIndex(i));
        // No sender chooses nothing: a page without off node would match it. The alliance popup's
        // shop tab has no page when the served shop lacks the alliance group.
        const bool chosen =
            sender != nullptr && (sender == item->getOnNode() || sender == item->getOffNode());
        show(item->getOnNode(), chosen);
        show(item->getOffNode(), !chosen);
    }
}

void MIRadioGroup::hideAll()
{
    for (unsigned int i = 0; i < m_items->count(); ++i) {
        auto* item = static_cast<MIRadioGroupItem*>(m_items->objectAtIndex(i));
        show(item->getOnNode(), false);
        show(item->getOffNode(), false);
    }
}
