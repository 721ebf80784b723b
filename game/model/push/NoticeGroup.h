#pragma once

#include "core/CCObject.h"

class CCArray;
class MISocketBuffer;
class Notice;

// The notices of one reply, in wire order.
class NoticeGroup : public CCObject
{
public:
    NoticeGroup();
    ~NoticeGroup() override;
    // A new autoreleased group.
    static NoticeGroup* create();

    // int32 n, then n notices, each applied while read. False, logged, at an unknown notice
    // type or a cut record: the notices before it stay applied, nothing after it is read.
    bool readFromBuffer(MISocketBuffer* buffer);
    virtual CCArray* getNotices() const { return m_notices; }
    // Null outside the list.
    Notice* getNotice(unsigned int index) const;

private:
    CCArray* m_notices;
};
