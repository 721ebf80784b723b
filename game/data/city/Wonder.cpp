/*
 * Decodes the wonder's state from a server message and turns it into display text.
 * readFromBuffer() replaces the holder and converts the remaining times into end times, from which
 * getStateText() works out a countdown against the current clock.
 */
#include "data/city/Wonder.h"

#include <tinyxml.h>

#include <cstring>

#include <string>

#include "core/CCString.h"
#include "data/RecordReader.h"
#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"

Wonder::~Wonder()
{
    RecordReader::drop(&m_allianceName);
    RecordReader::drop(&m_king);
}

void Wonder::setKing(Player* king)
{
    // Retained first, so that setting the same player again cannot destroy it in between.
    if (king != nullptr) king->retain();
    if (m_king != nullptr) m_king->release();
    m_king = king;
}

bool Wonder::readFromBuffer(MISocketBuffer* buffer)
{
    // The alliance and king are optional in the message, so the old ones are cleared first;
    // otherwise an unheld wonder would keep its last holder.
    RecordReader::drop(&m_allianceName);
    setKing(nullptr);
    m_kingLevel = 0;
    if (buffer->readInt32() == 1) {
        m_allianceName = buffer->readString();
        if (buffer->readInt32() == 1) {
            Player* king = Player::create();
            const bool read = king->readSummary(buffer);
            setKing(king);
            // setKing() took its own reference, so this one is given back.
            king->release();
            // The count, flag and times keep their previous values on this path.
            if (!read) return false;
            m_kingLevel = buffer->readInt32();
        }
    }
    m_count = buffer->readInt32();
    m_flag = buffer->readInt32() == 1;
    // Times from the wire stop at the int64 limits instead of overflowing.
    m_controlEndTime = ModelRead::endTimeAfter(buffer->readInt64());
    const int64_t protection = buffer->readInt64();
    // -1 is stored unconverted because getStateText() tests for exactly that value.
    m_protectionEndTime = protection == -1 ? -1 : ModelRead::endTimeAfter(protection);
    return !buffer->isOverrun();
}

const char* Wonder::getKingName() const
{
    // A king without a name also shows as "none".
    return m_king != nullptr && m_king->getName() != nullptr ? m_king->getName()->getCString()
                                                             : getString("none");
}

const char* Wonder::getAllianceName() const
{
    return m_allianceName != nullptr ? m_allianceName->getCString() : getString("none");
}

const char* Wonder::getStateText() const
{
    const bool protectedNow = m_protectionEndTime != -1;
    if (!protectedNow && m_allianceName == nullptr) return "";
    // When both times are set, protection takes precedence and the control time is not shown.
    const int64_t end = protectedNow ? m_protectionEndTime : m_controlEndTime;
    int64_t remaining = end - currentTimeMillis();
    if (remaining < 0) remaining = 0;
    const std::string text = std::string(getString(protectedNow ? "anti_attack" : "fully_cnotrol")) + ":" +
                             formatNumberText(remaining, 0, 1000, 1000000);
    // The local text ends with this call, so the characters come from an autoreleased string; a
    // caller that keeps them longer must copy them.
    return CCString::create(text)->getCString();
}
