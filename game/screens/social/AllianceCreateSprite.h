#pragma once

#include <cstdint>
#include <string>

#include "core/math/CCGeometry.h"
#include "screens/social/AlliancePane.h"
#include "screens/common/Retained.h"

class MIEditBox;
class MISprite;

// The create pane of the no-alliance popup: the name, the portrait with its chooser, the cost and
// the create button; it answers the create reply itself.
class AllianceCreateSprite : public AlliancePane
{
public:
    ~AllianceCreateSprite() override;
    static AllianceCreateSprite* create(const CCRect& rect, int touchPriority, CCNode* parent);

    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    void updateByData() override;

    // Sends the create when the name passes; false (with the toast) or nothing sent otherwise.
    bool tryCreate(const std::string& name);
    void onChange(CCObject* sender);
    void onCreate(CCObject* sender);

    MIEditBox* getNameBox() const { return m_nameBox; }
    int32_t getPortraitId() const { return m_portraitId; }

private:
    AllianceCreateSprite() = default;
    void build() override;

    Retained<MIEditBox> m_nameBox;
    Retained<MISprite> m_portrait;
    CCRect m_portraitRect;
    int32_t m_portraitId = 0;
};
