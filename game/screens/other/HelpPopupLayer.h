#pragma once

#include <string>

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"

class Help;
class HelpScrollViewContainer;
class MIScrollView;

// The help viewer: one help topic file in a vertically scrolling panel, starting at its top.
class HelpPopupLayer : public BrennmarPopupLayer
{
public:
    explicit HelpPopupLayer(const char* helpFileName);
    ~HelpPopupLayer() override;

    // Reads the file at once (the name is a string, possibly empty); a name with a folder part or
    // ".." reads nothing (an empty topic). Autoreleased; the caller shows it.
    static HelpPopupLayer* create(const char* helpFileName);

    bool show(int argument) override;

    Help* getHelp() const { return m_help; }
    MIScrollView* getScrollView() const { return m_scrollView; }
    HelpScrollViewContainer* getContainer() const { return m_container; }

private:
    Help* m_help = nullptr;
    Retained<MIScrollView> m_scrollView;
    Retained<HelpScrollViewContainer> m_container;
};
