/*
 * Sends the wanted kind after the base's fields, and the same kind later picks which of two
 * readers takes the reply. Both readers first fill temporary objects and touch the shared player
 * or the message's own list only after ProtocolFields::readsHeld() agrees, so a cut reply leaves
 * earlier data as it was.
 */
#include "protocol/account/ProtocolQueryPlayerStatus.h"

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "data/heroes/HeroSkillData.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Hero.h"
#include "model/ModelRead.h"
#include "model/Player.h"
#include "model/ReligionData.h"
#include "protocol/ProtocolFields.h"

ProtocolQueryPlayerStatus::ProtocolQueryPlayerStatus(int32_t kind) : m_kind(kind), m_religions(new CCArray())
{
    setCode(kCode);
}

ProtocolQueryPlayerStatus::~ProtocolQueryPlayerStatus()
{
    m_religions->release();
}

void ProtocolQueryPlayerStatus::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt32(m_kind);
}

// A kind other than these two leaves the reply unread.
void ProtocolQueryPlayerStatus::onSuccess()
{
    if (m_kind == kKindHeroSkills) {
        readHeroSkills();
    } else if (m_kind == kKindReligion) {
        readReligions();
    }
}

void ProtocolQueryPlayerStatus::readHeroSkills()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    const int32_t skillPoints = buffer->readInt32();
    Hero* learned = Hero::create();
    const bool ok = learned->readSkills(buffer);
    if (!ProtocolFields::readsHeld(this, ok)) {
        // create() left this method owning the temporary hero, so both ways out must release it.
        learned->release();
        return;
    }
    Hero* hero = Player::sharedPlayer()->getHero();
    hero->setSkillPoints(skillPoints);
    CCArray* skills = hero->getSkills();
    skills->removeAllObjects();
    CCArray* read = learned->getSkills();
    for (unsigned int i = 0; i < read->count(); ++i) {
        auto* skill = static_cast<HeroSkillData*>(read->objectAtIndex(i));
        // A record without a HeroSkill is dropped: with 5 read and 2 of them unknown, the hero
        // gets 3 and the log says 2.
        if (skill->getHeroSkill() != nullptr) skills->addObject(skill);
    }
    if (skills->count() < read->count()) {
        CCLog("protocol %d: %u learned skills of unknown ids skipped", getCode(),
              read->count() - skills->count());
    }
    // The read array belongs to this hero, so the release waits until the loop and the log are
    // done with it.
    learned->release();
}

void ProtocolQueryPlayerStatus::readReligions()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    const int32_t chosenId = buffer->readInt32();
    const int32_t count = ModelRead::count(buffer, ReligionData::kRecordBytes);
    // A negative count marks a failed read and skips the loop; zero is a valid empty list.
    bool ok = count >= 0;
    CCArray* religions = CCArray::create();
    for (int32_t i = 0; ok && i < count; ++i) {
        ReligionData* religion = ReligionData::create();
        ok = religion->readFromBuffer(buffer);
        if (ok) {
            // The chosen religion leads the list.
            if (religion->getId() == chosenId) {
                // With chosen id 3, records 1, 2, 3, 4 end up as 3, 1, 2, 4.
                religions->insertObject(religion, 0);
            } else {
                religions->addObject(religion);
            }
        }
        religion->release();
    }
    if (!ProtocolFields::readsHeld(this, ok)) return;
    Player::sharedPlayer()->setReligionId(chosenId);
    m_religions->addObjectsFromArray(religions);
}
