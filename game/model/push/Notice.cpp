/*
 * Turns the leading wire type into the matching Notice subclass and lets it read the rest. Reading
 * also applies the change, so a caller that gets a notice must not apply it again.
 */
#include "model/push/Notice.h"

#include "core/CCLog.h"
#include "framework/net/MISocketBuffer.h"
#include "model/push/NoticeEffectData.h"
#include "model/push/NoticeGear.h"
#include "model/push/NoticeGearCraft.h"
#include "model/push/NoticeItem.h"
#include "model/push/NoticeResource.h"

Notice* Notice::createFromBuffer(MISocketBuffer* buffer)
{
    const int32_t type = buffer->readInt32();
    Notice* notice = nullptr;
    switch (type) {
        case 0:
            notice = new NoticeResource();
            break;
        case 1:
            notice = new NoticeItem();
            break;
        case 2:
            notice = new NoticeGearCraft();
            break;
        case 3:
            notice = new NoticeEffectData();
            break;
        case 4:
            notice = new NoticeGear();
            break;
        default:
            // After an overrun the value is not a type the server sent, so it is not logged.
            if (!buffer->isOverrun()) CCLog("unknown notice type %d", type);
            return nullptr;
    }
    if (!notice->readFromBuffer(buffer)) {
        CCLog("notice of type %d cut short", type);
        // Drops the only reference, as the caller receives null.
        notice->release();
        return nullptr;
    }
    return notice;
}
