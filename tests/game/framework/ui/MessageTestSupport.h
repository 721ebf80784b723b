/*
 * Records message-box answers for tests: each becomes one line of text in the test's log and is
 * reported as handled.
 */
#pragma once

#include <string>

#include "core/CCString.h"
#include "framework/ui/MINode.h"
#include "game/framework/net/StageTestSupport.h"

// Takes every message-box result the main layer offers it.
class ResultCatcher : public MINode
{
public:
    explicit ResultCatcher(StageLog& log) : m_log(log) {}
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override
    {
        auto* text = dynamic_cast<CCString*>(userData);
        m_log.push_back("result " + std::to_string(buttonTag) + " " + std::to_string(messageTag) + " " +
                        (text != nullptr ? text->getCString() : "-"));
        return true;
    }

private:
    // Held by reference, so the log must outlive this node.
    StageLog& m_log;
};
