#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/CCArray.h"
#include "data/GameData.h"
#include "framework/net/MISocketBuffer.h"
#include "framework/ui/BrennmarPopupLayer.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIPopupLayer.h"
#include "game/screens/city/CityPopupTestSupport.h"
#include "model/alliance/Alliance.h"
#include "model/Player.h"
#include "screens/main/ScreenSeams.h"

// Alliance records as the server sends them.
namespace AllianceWire {

// A short player summary without wonder title: id, name, gold charged, hero level.
inline Wire summary(int64_t id, const std::string& name, int32_t goldCharged = 0, int32_t heroLevel = 7)
{
    return Wire().i64(id).i32(-1).str(name).str("").i32(goldCharged).i32(3).i32(4).i32(11).i32(heroLevel).i32(0);
}

struct Info
{
    int64_t id = 77;
    int32_t portrait = 1;
    std::string name = "Oak";
    std::string notice = "Hold the ford";
    int32_t memberCount = 3;
    int32_t level = 1;
    int64_t experience = 500;
    int32_t recruitType = 0;
    int64_t requirement = 250;
};

inline Wire info(const Info& i)
{
    return Wire()
        .i64(i.id)
        .i32(i.portrait)
        .str(i.name)
        .str(i.notice)
        .i32(i.memberCount)
        .i32(i.level)
        .i64(i.experience)
        .i32(i.recruitType)
        .i64(i.requirement);
}

inline Wire badges(int32_t wars, int32_t applications, int32_t gifts)
{
    return Wire().i32(wars).i32(applications).i32(gifts);
}

struct Member
{
    int64_t id;
    std::string name;
    int64_t lastOnline = -1;
    int64_t power = 1200;
    int64_t loyalty = 300;
};

inline Wire members(const std::vector<Member>& list, int64_t leader, const std::vector<int64_t>& officers)
{
    Wire w;
    w.i32(static_cast<int32_t>(list.size()));
    for (const Member& m : list) w.add(summary(m.id, m.name)).i64(m.loyalty).i64(m.lastOnline).i64(m.power);
    w.i64(leader).i32(static_cast<int32_t>(officers.size()));
    for (int64_t id : officers) w.i64(id);
    return w;
}

// The usual three: the player (1), the leader (2) and a plain member (3); officers as given.
inline std::vector<Member> usualMembers()
{
    return {{1, "Me"}, {2, "Boss"}, {3, "Pip", 90000}};
}

// A whole alliance (info, badges, members), as create, join and the member query send it.
inline Wire whole(const Info& i, const std::vector<Member>& list, int64_t leader, const std::vector<int64_t>& officers,
                  const Wire& badgeCounts = badges(0, 0, 0))
{
    return Wire().add(info(i)).add(badgeCounts).add(members(list, leader, officers));
}

inline Wire searchEntry(int64_t id, const std::string& name, bool withLeader = true, int32_t recruitType = 0)
{
    Wire w;
    w.i64(id).i32(0).str(name).i32(2);
    if (withLeader) {
        w.i32(1).add(summary(9, "Lead"));
    } else {
        w.i32(0);
    }
    return w.i32(12).i32(recruitType).i64(100);
}

inline Wire gift(int32_t id, int64_t remaining, int32_t claimed = 0, const std::string& buyer = "giver")
{
    return Wire().i32(id).str(buyer).i32(2).i32(3).i64(remaining).i32(claimed);
}

}  // namespace AllianceWire

// The alliance screens on a plain game screen with the real areas registered, the player with
// id 1, and the socket on a loopback server whose replies the test scripts.
class AllianceScreenTest : public CityPopupTest
{
protected:
    void SetUp() override
    {
        CityPopupTest::SetUp();
        if (HasFatalFailure()) return;
        registerWatchedGameScreens();
        Player::sharedPlayer()->setPlayerId(1);
        // Enough gold that costs show in their usual colour.
        Player::sharedPlayer()->setGold(100000);
    }

    void TearDown() override
    {
        for (Alliance* held : kept) held->release();
        kept.clear();
        CityPopupTest::TearDown();
    }

    // An alliance read from its wire records, held until the test ends.
    Alliance* allianceOf(const AllianceWire::Info& i, const std::vector<AllianceWire::Member>& list, int64_t leader,
                         const std::vector<int64_t>& officers, const Wire& badgeCounts = AllianceWire::badges(0, 0, 0))
    {
        Alliance* alliance = Alliance::create();
        kept.push_back(alliance);
        for (const auto& [wire, read] :
             {std::pair<Wire, bool (Alliance::*)(MISocketBuffer*)>{AllianceWire::info(i), &Alliance::readInfo},
              {badgeCounts, &Alliance::readBadgeCounts},
              {AllianceWire::members(list, leader, officers), &Alliance::readMembers}}) {
            MISocketBuffer* buffer = wire.buffer();
            EXPECT_TRUE((alliance->*read)(buffer));
            buffer->release();
        }
        return alliance;
    }

    // The popup of the class on the screen that is not closing, or null.
    template <typename Popup>
    Popup* shown() const
    {
        CCArray* children = screen->getChildren();
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            auto* popup = dynamic_cast<Popup*>(children->objectAtIndex(i));
            auto* game = dynamic_cast<BrennmarPopupLayer*>(children->objectAtIndex(i));
            if (popup != nullptr && (game == nullptr || !game->isClosing())) return popup;
        }
        return nullptr;
    }

    // Shows the popup and lets it open.
    template <typename Popup>
    Popup* open(Popup* popup)
    {
        EXPECT_NE(popup, nullptr);
        if (popup != nullptr) screen->showPopup(popup);
        settle();
        return popup;
    }

    // Nothing reached the server after `before` frames, once the screen had a chance to send.
    bool nothingSentAfter(size_t before)
    {
        for (int i = 0; i < 5; ++i) pumpOnce();
        return server.frames().size() == before;
    }

    std::vector<Alliance*> kept;
};
