/*
 * Lays out a property's detail figures in two columns of name and value, and grows taller when
 * they do not fit. The property id picks a fixed list of ids, whose order is the order on screen.
 * init makes one label for each entry, so an id and its label share the same index in two parallel
 * arrays. Refreshes walk both arrays and ask the player for the current values, on a data refresh
 * and every second.
 */
#include "screens/city/war/MyCityStrongholdDetailContainer.h"

#include <vector>

#include "core/CCArray.h"
#include "core/CCInteger.h"
#include "core/CCString.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "model/Player.h"

namespace {

// Even positions fall in the left column and odd ones in the right, so moving an entry shifts
// those after it; -1 holds a cell empty. An unknown property gives no ids and thus an empty
// container.
std::vector<int32_t> idsOf(int32_t propertyId)
{
    switch (propertyId) {
        case 800001:
            return {801001, 801004, 801007, 801003, 801002, 801005, 801006, 801008, 801009, 801011, 801010};
        case 800002:
            return {801101, 801102, 801106, 801103, 801104, 801105, 801107, 801108, 801109};
        case 800003:
            return {801201, 801202, 801206, 801203, 801204, 801205, 801207, 801208, 801209};
        case 800004:
            return {801301, 801302, 801306, 801303, 801304, 801305, 801307, 801308, 801310, 801309};
        case 800011:
            // The counts, an empty cell and an empty line, then the combat values.
            return {801401, 801402, 801403, 801404, 801405, 801406, 801407, 801408, 801409, -1, -1, -1, 801501,
                    801507, 801502, 801508, 801503, 801509, 801505, 801510, 801506, 801511, 801504, 801513, 801512,
                    801514};
        default:
            return {};
    }
}

}  // namespace

MyCityStrongholdDetailContainer::MyCityStrongholdDetailContainer(int32_t propertyId)
    : m_propertyId(propertyId), m_ids(createIdList(propertyId)), m_labels(new CCArray())
{
    // createIdList returns an autoreleased array, so it must be retained to outlive the current
    // frame.
    m_ids->retain();
    m_labels->init();
}

MyCityStrongholdDetailContainer::~MyCityStrongholdDetailContainer()
{
    m_ids->release();
    m_labels->release();
}

CCArray* MyCityStrongholdDetailContainer::createIdList(int32_t propertyId)
{
    CCArray* ids = CCArray::create();
    for (int32_t id : idsOf(propertyId)) ids->addObject(CCInteger::create(id));
    return ids;
}

MyCityStrongholdDetailContainer* MyCityStrongholdDetailContainer::create(int32_t propertyId, const CCRect& relativeRect,
                                                                         CCNode* parent)
{
    auto* container = new MyCityStrongholdDetailContainer(propertyId);
    // Comes before init, which needs the container's size to work out the extra height.
    coverRelativeRect(container, relativeRect, parent);
    container->init();
    container->autorelease();
    return container;
}

bool MyCityStrongholdDetailContainer::init()
{
    // The first entry lowers this to 0.95, so the top line, 0.1 high, ends exactly at the top
    // edge.
    float y = 1.05f;
    for (unsigned i = 0; i < m_ids->count(); ++i) {
        const float x = i % 2 == 0 ? 0.25f : 0.75f;
        if (i % 2 == 0) y -= 0.1f;
        // Entries of -1 get a label too, which stays blank and keeps the indexes aligned.
        MILabelTTF* label = MILabelTTF::create("", 0.05f, CCRect(x, y, 0.5f, 0.1f), this, 1, 0, 1);
        label->setColor(ccColor3B{255, 255, 255});
        m_labels->addObject(label);
    }
    // Lines below the bottom edge make the container taller, the first line staying at the top.
    const float bottom = y - 0.05f;
    // The 26 entries of 800011 make 13 lines, the last centred at -0.25, so bottom is -0.3. At a
    // height of 400, c is -120: the container becomes 520 high and its children move up by 120. c
    // is taken before the resize because it depends on the old height.
    if (bottom < 0) {
        const float c = bottom * getContentSize().height;
        setContentSize(CCSize(getContentSize().width, getContentSize().height - c));
        offsetNodeChildren(this, 0, -c);
    }
    updateByData();
    return true;
}

void MyCityStrongholdDetailContainer::updateByData()
{
    MINode::updateByData();
    refreshLabels();
}

void MyCityStrongholdDetailContainer::updateBySecond()
{
    MINode::updateBySecond();
    refreshLabels();
}

void MyCityStrongholdDetailContainer::refreshLabels()
{
    Player* player = Player::sharedPlayer();
    for (unsigned i = 0; i < m_ids->count(); ++i) {
        const int32_t id = static_cast<CCInteger*>(m_ids->objectAtIndex(i))->getValue();
        // Not a property but an empty cell, so there is nothing to look up.
        if (id == -1) continue;
        auto* label = static_cast<MILabelTTF*>(m_labels->objectAtIndex(i));
        const std::string text =
            safeFormat("%s:%s", Player::getPropertyDisplayName(id)->getCString(), player->getPropertyValueText(id)->getCString());
        // Set only when it changes: the figures tick every second.
        if (text != label->getString()) label->setString(text.c_str());
    }
}
