#pragma once

#include "framework/ui/BrennmarPopupLayer.h"

class MILabelTTF;
class Research;

// The effect of a research at its last level: its name, the current value and "max" for the
// next level.
class ResearchDetailPopupLayer : public BrennmarPopupLayer
{
public:
    ~ResearchDetailPopupLayer() override;
    static ResearchDetailPopupLayer* create(Research* research);

    bool show(int argument) override;
    void updateByData() override;

    MILabelTTF* getCurrentLabel() const { return m_currentLabel; }
    MILabelTTF* getNextLabel() const { return m_nextLabel; }

private:
    ResearchDetailPopupLayer() = default;

    Research* m_research = nullptr;
    MILabelTTF* m_currentLabel = nullptr;
    MILabelTTF* m_nextLabel = nullptr;
};
