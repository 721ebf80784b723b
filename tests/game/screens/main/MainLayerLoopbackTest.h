#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "support/Patience.h"
#include "framework/net/MISocket.h"
#include "framework/net/MISocketEvent.h"
#include "game/protocol/ProtocolTestSupport.h"
#include "game/screens/main/MainScreenTestSupport.h"

// A plain game screen on stage whose socket is connected to the loopback server.
class MainLayerLoopbackTest : public MainScreenTest
{
protected:
    void SetUp() override
    {
        MainScreenTest::SetUp();
        if (HasFatalFailure()) return;
        screen = enterPlainScreen();
        MISocket::sharedSocket()->connect(LoopbackServer::kHost, server.port(), false);
        ASSERT_TRUE(server.waitForConnections(1, kPatience));
        // The connected event reaches the screen before the test starts.
        const std::string connected = "child event " + std::to_string(MISocketEvent::kConnected);
        // Pumped only once the socket holds it: each pump moves the manual clock towards the
        // keep-alive, however long a busy machine takes to connect.
        ASSERT_TRUE(eventually([&] {
            if (MISocket::sharedSocket()->getEventCount() > 0) pumpOnce();
            return std::find(log.begin(), log.end(), connected) != log.end();
        }));
        log.clear();
    }

    void TearDown() override
    {
        MISocket::resetShared();
        MainScreenTest::TearDown();
    }

    PlainMainLayer* screen = nullptr;
    LoopbackServer server;
};
