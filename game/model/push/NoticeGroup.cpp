/*
 * Reads a counted run of notices and keeps them for display, relying on Notice to apply each one
 * as it is created.
 */
#include "model/push/NoticeGroup.h"

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/push/Notice.h"

NoticeGroup::NoticeGroup() : m_notices(new CCArray())
{
}

NoticeGroup::~NoticeGroup()
{
    m_notices->release();
}

NoticeGroup* NoticeGroup::create()
{
    auto* group = new NoticeGroup();
    group->autorelease();
    return group;
}

bool NoticeGroup::readFromBuffer(MISocketBuffer* buffer)
{
    // The smallest notice (a resource or an item) takes 16 bytes.
    const int32_t n = ModelRead::count(buffer, 4 + 12);
    // Rejects a bad count before the loop, so no notice has been applied yet.
    if (n < 0) {
        CCLog("notice group count cannot fit its message");
        return false;
    }
    for (int32_t i = 0; i < n; ++i) {
        Notice* notice = Notice::createFromBuffer(buffer);
        if (notice == nullptr) return false;
        m_notices->addObject(notice);
        // The array holds its own reference, leaving it the sole owner.
        notice->release();
    }
    return true;
}

Notice* NoticeGroup::getNotice(unsigned int index) const
{
    // The index is unsigned, so a passed -1 becomes huge and yields null.
    if (index >= m_notices->count()) return nullptr;
    return dynamic_cast<Notice*>(m_notices->objectAtIndex(index));
}
