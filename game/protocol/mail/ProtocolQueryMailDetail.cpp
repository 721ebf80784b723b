#include "protocol/mail/ProtocolQueryMailDetail.h"

#include "framework/net/MISocketBuffer.h"
#include "model/mail/Mail.h"
#include "protocol/DeferredRead.h"
#include "protocol/ProtocolFields.h"

void ProtocolQueryMailDetail::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    UnreadMailCounters counters;
    counters.read(buffer);
    // The detail is read into a mail of the same class first: the screens share the real one,
    // which must not be left half overwritten by a cut reply.
    Mail* mail = getMail();
    Mail* scratch = Mail::createByType(mail->getMailType());
    DeferredRead detail;
    if (!detail.capture(buffer, [scratch](MISocketBuffer* b) { return scratch->readDetail(b); }))
        ProtocolFields::markCutShort(buffer);
    scratch->release();
    if (buffer->isOverrun()) return;
    m_counters = counters;
    m_counters.applyToPlayer();
    detail.replay([mail](MISocketBuffer* b) { return mail->readDetail(b); });
}
