#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/CCArray.h"
#include "framework/BrennmarMI.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/MIPopupLayer.h"
#include "game/framework/ui/WidgetStageTest.h"
#include "game/screens/ResidentPictures.h"
#include "screens/main/GameHooks.h"
#include "screens/start/BrennmarLoadingLayer.h"
#include "game/screens/ScreenWatch.h"
#include "support/MissingPictureWatch.h"
#include "support/KnownScreenFindings.h"
#include "support/ScreenCheck.h"
#include "support/ScreenSnapshot.h"
#include "support/SourceTree.h"
#include "support/ThemedFileUtils.h"

// Every node below the node of the type, depth first.
template <typename T>
std::vector<T*> nodesOf(CCNode* node)
{
    std::vector<T*> found;
    if (node == nullptr) return found;
    if (auto* typed = dynamic_cast<T*>(node)) found.push_back(typed);
    CCArray* children = node->getChildren();
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
        for (T* child : nodesOf<T>(static_cast<CCNode*>(children->objectAtIndex(i)))) found.push_back(child);
    }
    return found;
}


// BRENNMAR_SCREEN_CHECK=off leaves the check out, for quicker runs by hand (CI keeps it): the
// check draws each screen several times, over a third of a screen suite's time.
inline bool screenCheckWanted()
{
    static const bool wanted = [] {
        const char* setting = std::getenv("BRENNMAR_SCREEN_CHECK");
        return setting == nullptr || std::string(setting) != "off";
    }();
    return wanted;
}

// A stage whose every screen is looked over as a player would see it: each screen (the current
// main layer, or its topmost open popup) once it has been shown for a few frames and long enough
// for its opening animation, with the faults reported as failures of the test.
template <typename Base>
class ScreenChecked : public Base
{
protected:
    // Screens are laid out by fractions of the window, so they are tested at the game's own size.
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 640;
    int stageWidth() const override { return kWidth; }
    int stageHeight() const override { return kHeight; }

    ~ScreenChecked() override { dropResidentListCaches(); }

    // The pictures are those of the application: the theme's files, loaded only by the start-up's
    // resident list (again once a fixture has loaded the data) and by the screens themselves.
    void SetUp() override
    {
        Base::SetUp();
        if (this->HasFatalFailure()) return;
        // The game's hooks and its loading screen between screens, as the launch registers them.
        installGameHooks();
        BrennmarMI::setLoadingLayerFactory([]() -> MILoadingLayer* { return new BrennmarLoadingLayer(); });
        if (residentPicturesAhead()) loadResidentPictures();
    }

    // False for a test of the start-up that loads them itself.
    virtual bool residentPicturesAhead() const { return true; }

    // A picture a screen draws without anyone having loaded it is missing in the application too.
    void TearDown() override
    {
        reportMissingPictures();
        Base::TearDown();
        // After the stage: the launch removes them only once every screen is gone.
        removeGameHooks();
    }

    void reportMissingPictures()
    {
        for (const std::string& line : takeMissingPictures()) ADD_FAILURE() << "not loaded by any screen: " << line;
    }

    // For a test of a picture that is missing on purpose: the missing-picture lines so far, which
    // then fail nothing.
    std::vector<std::string> takeMissingPictures() { return m_missingPictures.take(); }

    void afterFrame(double seconds) override
    {
        Base::afterFrame(seconds);
        std::vector<PopupPlace> places = popupPlaces();
        m_popupsStillFor = places == m_popupPlaces ? m_popupsStillFor + 1 : 0;
        m_popupPlaces = std::move(places);
        CCNode* shown = m_watch.afterFrame(seconds);
        if (shown == nullptr) return;
        const std::string screen = className(shown);
        if (screenCheckWanted()) {
            for (const std::string& fault : checkScreen(screen, shown)) {
                if (!isKnownScreenFinding(fault)) ADD_FAILURE() << fault;
            }
        }
        snapshot(screen);
    }

    // Frames until the screen a player sees now (a popup that a reply opened, say) has come in and
    // been looked over, with no popup on its way in, out or aside; a failure when a minute of
    // frames was not enough. An animation started since the last frame first moves on the second
    // frame, so at least two are drawn.
    void untilLookedOver()
    {
        this->tick();
        this->tick();
        const auto settled = [this] { return m_watch.handedOver() && m_popupsStillFor > 0; };
        for (int frame = 0; frame < 3600 && !settled(); ++frame) this->tick();
        EXPECT_TRUE(settled()) << "no screen looked over within a minute";
    }

    // Frames of the given length until the condition holds (an animation has ended, a countdown
    // has reached its end); a failure when a minute of frames was not enough. Whether it holds.
    template <typename Condition>
    bool stepUntil(Condition done, double seconds = 1.0 / 60)
    {
        const int limit = static_cast<int>(60 / seconds) + 1;
        for (int frame = 0; frame < limit && !done(); ++frame) this->tick(seconds);
        const bool held = done();
        EXPECT_TRUE(held) << "not reached within a minute of frames";
        return held;
    }

    // With BRENNMAR_SNAPSHOTS set, a picture of each checked screen, named after the test.
    void snapshot(const std::string& screen)
    {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        if (test == nullptr) return;
        std::string name = std::string(test->test_suite_name()) + "." + test->name() + "-" +
                           std::to_string(++m_snapshots) + "-" + screen;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') c = '_';
        }
        writeScreenSnapshot(name);
    }

private:
    struct PopupPlace
    {
        unsigned int id = 0;
        float x = 0;
        float y = 0;
        float scale = 1;
        bool visible = false;
        bool operator==(const PopupPlace&) const = default;
    };

    // Where each popup of the current main layer stands now.
    static std::vector<PopupPlace> popupPlaces()
    {
        std::vector<PopupPlace> places;
        MIMainLayer* layer = MIMainLayer::getCurrentMainLayer();
        CCArray* children = layer != nullptr ? layer->getChildren() : nullptr;
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            auto* popup = dynamic_cast<MIPopupLayer*>(children->objectAtIndex(i));
            if (popup != nullptr)
                places.push_back({popup->m_uID, popup->getPositionX(), popup->getPositionY(), popup->getScale(),
                                  popup->isVisible()});
        }
        return places;
    }

    // Every picture the test does not provide itself is the generated theme's, as a player sees it.
    ThemedFileUtils::Fallback m_theme{SourceTree::placeholderArt()};
    MissingPictureWatch m_missingPictures;

    ScreenWatch m_watch;
    int m_snapshots = 0;
    std::vector<PopupPlace> m_popupPlaces;
    int m_popupsStillFor = 0;
};

// The base of every screen test.
using ScreenTest = ScreenChecked<WidgetStageTest>;
