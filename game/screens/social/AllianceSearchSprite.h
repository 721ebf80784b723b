#pragma once

#include <cstdint>
#include <string>

#include "core/math/CCGeometry.h"
#include "screens/social/AlliancePane.h"
#include "screens/common/Retained.h"

class AllianceSprite;
class MIEditBox;

// The search pane of the no-alliance popup: an alliance number, the search button and the entry
// found; it answers the search reply itself.
class AllianceSearchSprite : public AlliancePane
{
public:
    ~AllianceSearchSprite() override;
    static AllianceSearchSprite* create(const CCRect& rect, int touchPriority, CCNode* parent);

    bool handleNetworkResult(MIProtocol* protocol) override;
    void onSearch(CCObject* sender);
    // Sends the search of a typed number; an empty text sends nothing.
    void search(const std::string& text);
    // The alliance id a text names: its leading number, -1 when it has none.
    static int64_t parseAllianceId(const std::string& text);

    MIEditBox* getNumberBox() const { return m_numberBox; }
    AllianceSprite* getResult() const { return m_result; }

private:
    AllianceSearchSprite() = default;
    void build() override;

    Retained<MIEditBox> m_numberBox;
    Retained<AllianceSprite> m_result;
};
