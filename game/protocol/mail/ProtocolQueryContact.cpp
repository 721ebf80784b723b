/*
 * Sends the contact kind and turns the reply into a list of player summaries. Entries are gathered
 * in a temporary array and reach m_contacts only if the buffer was not overrun, so a cut reply
 * leaves the list as it was.
 */
#include "protocol/mail/ProtocolQueryContact.h"

#include "core/CCArray.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "protocol/ProtocolRead.h"

namespace {
// Short summary, alliance name and power at the least.
constexpr int32_t kMinContactBytes = 56;
}  // namespace

ProtocolQueryContact::ProtocolQueryContact(uint8_t kind, int32_t purpose)
    : m_purpose(purpose), m_kind(kind), m_contacts(new CCArray())
{
    setCode(kCode);
}

ProtocolQueryContact::~ProtocolQueryContact()
{
    m_contacts->release();
}

void ProtocolQueryContact::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt32(m_kind);
}

void ProtocolQueryContact::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    auto* contacts = new CCArray();
    ProtocolRead::each(buffer, contacts, kMinContactBytes, [](MISocketBuffer* b, CCArray* into) {
        Player* contact = Player::createContactSummary(b);
        if (contact == nullptr) return false;
        into->addObject(contact);
        // The array holds its own reference to the contact, so the one from creation is dropped.
        contact->release();
        return true;
    });
    // Contacts are appended, not replaced: a second success on the same request would add to the
    // first list.
    if (!buffer->isOverrun()) m_contacts->addObjectsFromArray(contacts);
    contacts->release();
}
