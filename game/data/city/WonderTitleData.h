#pragma once

#include "core/CCObject.h"

class MISocketBuffer;
class Player;
class WonderTitle;

// A wonder title as granted: its holder and the title.
class WonderTitleData : public CCObject
{
public:
    WonderTitleData() = default;
    ~WonderTitleData() override;

    // Null when nobody holds the title.
    virtual Player* getHolder() const { return m_holder; }
    // Retains the new holder, then releases the old one.
    virtual void setHolder(Player* holder);
    // Null when the server names a title the wonder's file lacks.
    virtual WonderTitle* getTitle() const { return m_title; }

    // int32 has-holder (a player summary follows when it is 1), then the int32 title id. False
    // when the bytes ran out.
    bool readFromBuffer(MISocketBuffer* buffer);

private:
    Player* m_holder = nullptr;
    WonderTitle* m_title = nullptr;
};
