#pragma once

#include "screens/common/ListTableView.h"

class CCArray;
class MILabelTTF;
class MIPopupLayer;
class RewardLineSprite;

// The rows of the quest and event lists: an icon, a name over a plate, a counter, the rewards, a
// go-to button and, once the reward can be taken, the claim stamp. Subclasses give the node tags
// and decide what the row shows and where its button leads.
class ClaimListTableView : public ListTableView
{
public:
    struct Tags
    {
        int plainBackground;
        int highlightedBackground;
        int icon;
        int counter;
        int name;
        int rewards;
        int claim;
        int goTo;
    };

    void createCellItems(CCTableViewCell* cell, CCArray* itemNodes) override;

protected:
    explicit ClaimListTableView(const Tags& tags) : m_tags(tags) {}

    // Which parts of the row show.
    struct Look
    {
        bool highlighted;
        bool counter;
        bool claim;
        bool goTo;
    };
    void showLook(CCTableViewCell* cell, const Look& look);
    // Texts are never null; an empty image leaves the row without an icon.
    void setIcon(CCTableViewCell* cell, const char* image);
    void setName(CCTableViewCell* cell, const char* text);
    void setCounter(CCTableViewCell* cell, const char* text);
    // Null or empty hides the line when hideEmpty is set.
    void setRewards(CCTableViewCell* cell, CCArray* rewards, bool hideEmpty);
    void setGoToTarget(CCTableViewCell* cell, CCObject* target);
    // The popup the table lies in, or null.
    MIPopupLayer* getPopup();

    virtual void onGoTo(CCObject* target) = 0;

private:
    void onGoToClicked(CCObject* sender);

    Tags m_tags;
};
