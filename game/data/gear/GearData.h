#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/CCObject.h"

class CampaignSkill;
class Gear;
class Item;
class MISocketBuffer;

// A piece of gear the player owns: its kind, quality, rune and whether the hero wears it.
class GearData : public CCObject
{
public:
    // As many empty sockets as the gear table's gem_max.
    GearData();
    ~GearData() override;

    // int32 instance id, an int32 gem item id per socket (the gear table's gem_max), int32 gear
    // id, int32 quality, int32 rune id, int32 equipped (1 worn). Ids the tables do not hold (a gem
    // id of 0 or -1 among them) leave the socket empty, or no gear or rune. False when the buffer
    // ran out.
    bool readFromBuffer(MISocketBuffer* buffer);

    virtual int32_t getId() const { return m_id; }
    virtual void setId(int32_t id) { m_id = id; }
    // The gem of each socket, null for an empty one.
    virtual const std::vector<Item*>& getGems() const { return m_gems; }
    // Null for a gear the table does not hold.
    virtual Gear* getGear() const { return m_gear; }
    virtual int32_t getQuality() const { return m_quality; }
    virtual void setQuality(int32_t quality) { m_quality = quality; }
    // A campaign skill, or null.
    virtual CampaignSkill* getRune() const { return m_rune; }
    virtual bool isEquipped() const { return m_equipped; }
    virtual void setEquipped(bool equipped) { m_equipped = equipped; }

    // "frame_quality_<quality - 1>.png".
    std::string getQualityFrameImage() const;
    // The quality's text ("gear_quality_<quality>") followed by the gear's name.
    std::string getDisplayName() const;
    // The value of the gear's first effect of the type at this piece's quality; 0 without one.
    int32_t getEffectValue(int32_t effectType) const;
    // "name:value" of the gear's effect at the index; "" for an index the gear lacks.
    std::string getEffectText(int32_t index) const;
    // Every effect's text, each followed by a newline.
    std::string getAllEffectsText() const;
    // The sum of the values of the gems whose effect type is the type.
    int32_t getGemEffectValue(int32_t effectType) const;

private:
    void releaseGems();

    int32_t m_id = 0;
    std::vector<Item*> m_gems;
    Gear* m_gear = nullptr;
    int32_t m_quality = 0;
    CampaignSkill* m_rune = nullptr;
    bool m_equipped = false;
};
