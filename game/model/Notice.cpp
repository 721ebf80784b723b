/*
 * Reads a type number, creates the notice class that belongs to it and lets that object read its
 * own fields. The caller owns the one reference of the returned notice, and has nothing to release
 * when it is null.
 */
#include "model/Notice.h"

#include "core/CCLog.h"
#include "framework/net/MISocketBuffer.h"
#include "model/NoticeEffectData.h"
#include "model/NoticeResource.h"

Notice* Notice::createFromBuffer(MISocketBuffer* buffer)
{
    const int32_t type = buffer->readInt32();
    Notice* notice = nullptr;
    switch (type) {
        case 0:
            notice = new NoticeResource();
            break;
        case 3:
            notice = new NoticeEffectData();
            break;
        default:
            if (!buffer->isOverrun()) CCLog("unknown notice type %d", type);
            return nullptr;
    }
    if (!notice->readFromBuffer(buffer)) {
        CCLog("notice of type %d cut short", type);
        notice->release();
        return nullptr;
    }
    return notice;
}
