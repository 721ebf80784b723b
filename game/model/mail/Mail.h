#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/CCObject.h"

class CCString;
class MISocketBuffer;
class Player;

// One mailbox entry: a player's message or a game notice. Notices carry comma-separated
// values as content; their texts come from string-table formats chosen by the mail type.
class Mail : public CCObject
{
public:
    Mail() = default;
    ~Mail() override;
    // A new mail of the class for the type, owned by the caller; a plain mail for every type
    // without a class of its own.
    static Mail* createByType(int32_t type);

    // int64 id; int32 sender flag and, when 1, the sender's summary; string title; int64 time;
    // int32 read flag; int32 result flag. False when cut short.
    virtual bool readListEntry(MISocketBuffer* buffer);
    // int64 id; sender flag and summary; string title; string content; int64 time; int32
    // detail value; then the class's body. The mail becomes read. False when cut short.
    virtual bool readDetail(MISocketBuffer* buffer);
    // Autoreleased texts.
    virtual CCString* getTitleText() const;
    virtual CCString* getBodyText() const;
    virtual CCString* getSenderName() const;
    virtual CCString* getActionText() const;

    virtual Player* getSender() const { return m_sender; }
    virtual void setSender(Player* sender);
    virtual int64_t getTime() const { return m_time; }
    virtual void setTime(int64_t time) { m_time = time; }
    virtual int32_t getDetailValue() const { return m_detailValue; }
    virtual void setDetailValue(int32_t value) { m_detailValue = value; }
    virtual int32_t getMailType() const { return m_mailType; }
    virtual void setMailType(int32_t type) { m_mailType = type; }
    virtual int64_t getMailId() const { return m_mailId; }
    virtual void setMailId(int64_t id) { m_mailId = id; }
    virtual bool isRead() const { return m_read; }
    virtual void setRead(bool read) { m_read = read; }
    virtual int32_t getResultFlag() const { return m_resultFlag; }
    virtual void setResultFlag(int32_t flag) { m_resultFlag = flag; }

    // The characters; empty when absent.
    std::string getTitleString() const;
    std::string getContentString() const;

    // Sender flag, id, title and times at the least.
    static constexpr int32_t kMinEntryBytes = 8 + 4 + 4 + 8 + 4 + 4;

protected:
    // The class's part of the detail.
    virtual bool readBody(MISocketBuffer*) { return true; }

private:
    bool readSender(MISocketBuffer* buffer);
    // The title sent, else "mail_from_someone" of the sender's name.
    CCString* ownTitleOrSender() const;
    // The content's values: an int (default when missing or not a number), a 64-bit one,
    // or the text.
    int32_t number(const std::vector<std::string>& values, size_t index, int32_t fallback = -1) const;
    int64_t number64(const std::vector<std::string>& values, size_t index, int64_t fallback) const;
    CCString* harvestText(const std::vector<std::string>& values) const;
    CCString* wonderTitleName(int32_t id) const;

    Player* m_sender = nullptr;
    CCString* m_title = nullptr;
    CCString* m_content = nullptr;
    int64_t m_time = 0;
    int32_t m_detailValue = -1;
    int32_t m_mailType = -1;
    int64_t m_mailId = -1;
    bool m_read = false;
    int32_t m_resultFlag = 0;
};
