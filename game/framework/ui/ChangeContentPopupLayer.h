#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "framework/ui/BrennmarPopupLayer.h"

class CCString;
class MIEditBox;
class MIEditBoxMultiLine;
class MIProtocol;

// The game's one input dialog for renaming: a player's nickname, an alliance's name, description or
// recruit type. It shows the price (or "free"), a field holding the current value, a random-name
// button for nicknames, and OK and cancel; it checks the input, sends the request and reports the
// server's answer in a toast. It stays open until a successful reply.
class ChangeContentPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = 1900000;
    // What is changed.
    static constexpr int kNickname = 2500000;
    static constexpr int kNicknameFromProfile = 6000000;
    static constexpr int kAllianceName = 2000101;
    static constexpr int kAllianceDescription = 1600100;
    static constexpr int kAllianceRecruitType = 2000102;
    // The replies it answers.
    static constexpr int kAllianceNameReply = 40308;
    static constexpr int kAllianceDescriptionReply = 40316;
    static constexpr int kRecruitTypeReply = 40310;
    static constexpr int kNicknameReply = 40009;

    // What the dialog needs of the layers above the framework; each registers its part. Missing
    // functions: no ban words, no random names, no requests (logged), no prompt.
    struct Hooks
    {
        std::function<bool(const std::string& text)> containsBanWord;
        // Banned words masked with '*'.
        std::function<std::string(const std::string& text)> filterBanWords;
        std::function<std::string()> randomNickname;
        // The request of the kind for the target, with one reference; value is the recruit type.
        std::function<MIProtocol*(int kind, CCObject* target, const std::string& text, int64_t value)> makeRequest;
        // True when a recruit-type reply answers a request of this dialog (its last field is 1).
        std::function<bool(MIProtocol* reply)> isOwnRecruitTypeReply;
        // The not-enough prompt of the current main layer for the property.
        std::function<void(int costProperty)> showNotEnough;
    };
    static void setHooks(Hooks hooks);

    ~ChangeContentPopupLayer() override;

    // Cost property -1 for a change without price; amount 0 shows "free"; input mode 2 numbers,
    // 0 any text. The target is not retained. Autoreleased.
    static ChangeContentPopupLayer* create(int costProperty, int64_t costAmount, const char* title,
                                           const char* initialText, int maxLength, bool multiLine, int kind,
                                           CCObject* target, int inputMode);

    bool show(int argument) override;
    void onOk(CCObject* sender = nullptr);
    void onRandom(CCObject* sender = nullptr);
    bool handleNetworkResult(MIProtocol* reply) override;

    // The field's text.
    std::string getInputText();
    void setInputText(const char* text);
    MIEditBox* getEditBox() { return m_editBox; }
    MIEditBoxMultiLine* getEditBoxMultiLine() { return m_editBoxMultiLine; }

private:
    bool isNickname() const { return m_kind == kNickname || m_kind == kNicknameFromProfile; }
    void send(const std::string& text, int64_t value);
    void succeeded();
    void notEnough();

    int m_costProperty = -1;
    int64_t m_costAmount = 0;
    CCString* m_title = nullptr;
    CCString* m_initialText = nullptr;
    int m_maxLength = 0;
    bool m_multiLine = false;
    int m_kind = 0;
    CCObject* m_target = nullptr;
    int m_inputMode = 0;
    MIEditBox* m_editBox = nullptr;
    MIEditBoxMultiLine* m_editBoxMultiLine = nullptr;
};
