/*
 * Decodes the alliance replies from a socket buffer into one Alliance and answers questions about
 * the result. The readers consume fields in wire order, so the order of the reads is the format.
 * readMembers resolves the leader and the officers by id to entries of the member list, and it
 * gives each member the alliance name, so the name has to be read before. Several readers store
 * fields as they go, so after a false result new values can stand beside old ones.
 */
#include "model/alliance/Alliance.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/GameData.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"
#include "model/alliance/AllianceGift.h"
#include "model/army/TroopArmy.h"

namespace {

// The smallest player summary: ids, title, two empty strings and six int32 values.
constexpr int32_t kSummaryBytes = 8 + 4 + 4 + 4 + 4 * 6;

}  // namespace

Alliance::Alliance()
    : m_members(new CCArray()),
      m_applicants(new CCArray()),
      m_wars(new CCArray()),
      m_gifts(new CCArray()),
      m_officers(new CCArray())
{
}

Alliance::~Alliance()
{
    // These three are null until something sets them, whereas the five lists exist from the
    // constructor on.
    for (CCObject* owned : {static_cast<CCObject*>(m_name), static_cast<CCObject*>(m_notice),
                            static_cast<CCObject*>(m_leader)}) {
        if (owned != nullptr) owned->release();
    }
    m_members->release();
    m_applicants->release();
    m_wars->release();
    m_gifts->release();
    m_officers->release();
}

Alliance* Alliance::create()
{
    // There is no autorelease here: the caller owns the reference and has to release it.
    return new Alliance();
}

void Alliance::setName(CCString* name)
{
    assignRetained(m_name, name);
}

void Alliance::setNotice(CCString* notice)
{
    assignRetained(m_notice, notice);
}

void Alliance::setLeader(Player* leader)
{
    assignRetained(m_leader, leader);
}

int32_t Alliance::readPortraitId(MISocketBuffer* buffer)
{
    // An id above the configured maximum becomes the maximum: with a maximum of 20, 25 is read as
    // 20. Lower values, negative ones included, pass unchanged.
    const int32_t id = buffer->readInt32();
    const int32_t max = GameData::sharedGameData()->getAlliancePortraitIdMax();
    return id > max ? max : id;
}

bool Alliance::readSearchEntry(MISocketBuffer* buffer)
{
    m_id = buffer->readInt64();
    m_portraitId = readPortraitId(buffer);
    ModelRead::string(buffer, m_name);
    m_level = buffer->readInt32();
    // The flag tells whether a leader summary follows in the buffer; without one m_leader is left
    // as it was.
    if (ModelRead::boolean(buffer)) {
        setLeader(nullptr);
        Player* leader = Player::createSummary(buffer);
        if (leader == nullptr) return false;
        setLeader(leader);
        leader->release();
    }
    m_memberCount = buffer->readInt32();
    m_recruitmentType = buffer->readInt32();
    m_recruitmentFactor = buffer->readInt64();
    return ModelRead::intact(buffer);
}

bool Alliance::readInfo(MISocketBuffer* buffer)
{
    m_id = buffer->readInt64();
    m_portraitId = readPortraitId(buffer);
    ModelRead::string(buffer, m_name);
    ModelRead::string(buffer, m_notice);
    m_memberCount = buffer->readInt32();
    m_level = buffer->readInt32();
    m_experience = buffer->readInt64();
    m_recruitmentType = buffer->readInt32();
    m_recruitmentFactor = buffer->readInt64();
    return ModelRead::intact(buffer);
}

bool Alliance::readBadgeCounts(MISocketBuffer* buffer)
{
    // Read into locals first, so a reply that is cut short changes none of the stored counts.
    const int32_t wars = buffer->readInt32();
    const int32_t applications = buffer->readInt32();
    const int32_t gifts = buffer->readInt32();
    if (!ModelRead::intact(buffer)) return false;
    m_warCount = wars;
    m_applicationCount = applications;
    m_giftCount = gifts;
    // The sum of three wire values, wrapped to 32 bits as a badge count.
    const int64_t sum = static_cast<int64_t>(wars) + applications + gifts;
    // For example, 2 wars, 3 applications and 1 gift give the current player a badge count of 6.
    Player::sharedPlayer()->setAllianceBadgeCount(static_cast<int32_t>(static_cast<uint32_t>(sum)));
    return true;
}

bool Alliance::readMembers(MISocketBuffer* buffer)
{
    // The officers and the leader belong to the previous member list, so they are dropped before
    // that list is replaced. If the new list cannot be read, both stay empty.
    m_officers->removeAllObjects();
    setLeader(nullptr);
    // The third argument is the smallest size of one entry: 44 bytes of summary plus 4 and 24
    // more, 72 in all.
    const bool read = ModelRead::list(buffer, m_members, kSummaryBytes + 4 + 8 * 3, [this](MISocketBuffer* b) {
        Player* member = Player::createAllianceMemberSummary(b);
        if (member != nullptr) member->setAllianceName(m_name);
        return member;
    });
    if (!read) return false;
    // The leader id precedes the officer ids and has to be consumed here, but it is applied only
    // once the whole reply has proved intact.
    const int64_t leaderId = buffer->readInt64();
    const int32_t n = ModelRead::count(buffer, 8);
    if (n < 0) return false;
    for (int32_t i = 0; i < n; ++i) {
        // An id that matches no member is skipped and a repeated one is added once. The id is
        // consumed in either case, so the next read starts at the right place.
        Player* officer = getMember(buffer->readInt64());
        if (officer != nullptr && !m_officers->containsObject(officer)) m_officers->addObject(officer);
    }
    if (!ModelRead::intact(buffer)) return false;
    setLeader(getMember(leaderId));

    Player* current = Player::sharedPlayer();
    Player* own = getMember(current->getPlayerId());
    // Each of them is taken out wherever it stands and put back in front, so none is listed
    // twice, a leader outside the officer ids included.
    auto moveToFront = [this](Player* member) {
        // This reference keeps the member alive between its removal from the list and its return
        // to it.
        member->retain();
        m_members->removeObject(member);
        m_members->insertObject(member, 0);
        member->release();
    };
    // Whoever is moved last ends up first, so the order is officers, leader, own player. With
    // members 1 2 3 4 5, officers 2 and 4, leader 3 and own player 5, the result is 5 3 4 2 1: the
    // officers come out reversed and the rest keep their order.
    for (unsigned int i = 0; i < m_officers->count(); ++i) {
        auto* officer = static_cast<Player*>(m_officers->objectAtIndex(i));
        if (officer != m_leader && officer != own) moveToFront(officer);
    }
    if (m_leader != nullptr) moveToFront(m_leader);
    if (own != nullptr && own != m_leader) moveToFront(own);
    return true;
}

bool Alliance::readApplicants(MISocketBuffer* buffer)
{
    return ModelRead::list(buffer, m_applicants, kSummaryBytes + 4 + 8,
                    [](MISocketBuffer* b) { return Player::createContactSummary(b); });
}

namespace {

// Armies of one side of the war list, appended to the list; false when cut short.
bool readArmies(MISocketBuffer* buffer, CCArray* list, bool incoming)
{
    // The smallest army: three int32 and, with its owner, the owner flag.
    const int32_t n = ModelRead::count(buffer, incoming ? 12 : 16);
    if (n < 0) return false;
    for (int32_t i = 0; i < n; ++i) {
        TroopArmy* army = TroopArmy::create();
        const bool read = incoming ? army->readIncoming(buffer) : army->readWithOwner(buffer);
        army->setIncoming(incoming);
        // The list takes its own reference, so the one from create is released below whether or
        // not the army was read.
        if (read) list->addObject(army);
        army->release();
        // Armies read before the failure remain in the list passed in; readWars copes with that by
        // passing a temporary one.
        if (!read) return false;
    }
    return true;
}

}  // namespace

bool Alliance::readWars(MISocketBuffer* buffer)
{
    const bool placeholder = ModelRead::boolean(buffer);
    if (!ModelRead::intact(buffer)) return false;
    // Both sides are collected in a temporary list, so m_wars keeps its old entries when either
    // side is cut short.
    auto* wars = new CCArray();
    if (placeholder) {
        TroopArmy* defence = TroopArmy::create();
        // This entry has no data of its own on the wire beyond the flag; it is put ahead of the
        // armies that are read.
        defence->setLocationKind(5);
        wars->addObject(defence);
        defence->release();
    }
    const bool read = readArmies(buffer, wars, false) && readArmies(buffer, wars, true);
    if (read) {
        m_wars->removeAllObjects();
        m_wars->addObjectsFromArray(wars);
    }
    wars->release();
    return read;
}

bool Alliance::readGifts(MISocketBuffer* buffer)
{
    m_giftLevel = buffer->readInt32();
    m_giftExperience = buffer->readInt64();
    if (!ModelRead::intact(buffer)) return false;
    const bool read = ModelRead::list(buffer, m_gifts, AllianceGift::kRecordBytes, [](MISocketBuffer* b) {
        AllianceGift* gift = AllianceGift::create();
        if (!gift->readFromBuffer(b)) {
            gift->release();
            // The cast gives both returns the same type, which a lambda without a declared return
            // type requires.
            return static_cast<AllianceGift*>(nullptr);
        }
        return gift;
    });
    if (!read) return false;
    // Walking from the end means a removal does not shift entries still to be checked. The index
    // is tested before it is decremented, so the body does not see a wrapped value, even for an
    // empty list.
    for (unsigned int i = m_gifts->count(); i-- > 0;) {
        if (static_cast<AllianceGift*>(m_gifts->objectAtIndex(i))->isClaimed()) m_gifts->removeObjectAtIndex(i);
    }
    return true;
}

// Searches linearly and returns a borrowed pointer: a caller that keeps it beyond the next
// readMembers must retain it.
Player* Alliance::getMember(int64_t playerId) const
{
    for (unsigned int i = 0; i < m_members->count(); ++i) {
        auto* member = static_cast<Player*>(m_members->objectAtIndex(i));
        if (member->getPlayerId() == playerId) return member;
    }
    return nullptr;
}

bool Alliance::isCurrentPlayerOfficer() const
{
    Player* current = Player::sharedPlayer();
    for (unsigned int i = 0; i < m_officers->count(); ++i) {
        // Ids are compared and not pointers, because an officer is an entry read from the buffer
        // and need not be the shared player object.
        if (static_cast<Player*>(m_officers->objectAtIndex(i))->getPlayerId() == current->getPlayerId()) return true;
    }
    return false;
}

int32_t Alliance::getMemberCapacity() const
{
    GameData* data = GameData::sharedGameData();
    // The level is a wire value; the product wraps in 32 bits on purpose rather than overflowing.
    const uint32_t extra = static_cast<uint32_t>(data->getAllianceMemberMaxPerLevel()) *
                           (static_cast<uint32_t>(m_level) - 1u);
    // Level 1 gets the base alone. With a base of 50 and 5 per level, level 3 gives 50 + 5 * 2 =
    // 60, and level 0 wraps to one step below the base, 45.
    return static_cast<int32_t>(static_cast<uint32_t>(data->getAllianceMemberMaxBase()) + extra);
}

int64_t Alliance::getExpToNextLevel() const
{
    return GameData::sharedGameData()->getAllianceExpToNextLevel(m_level);
}

int64_t Alliance::getGiftExpToNextLevel() const
{
    GameData* data = GameData::sharedGameData();
    // The table starts with level 1 at position 0, so with a maximum of 10 the levels 1 to 10 read
    // positions 0 to 9. Other levels return -1 before the table is touched.
    if (m_giftLevel < 1 || m_giftLevel > data->getAllianceGiftLevelMax()) return -1;
    return data->getAllianceGiftExpTable()[m_giftLevel - 1];
}
