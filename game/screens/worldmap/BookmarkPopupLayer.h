#pragma once

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class BookmarkTableView;

// The player's bookmarks as last read from the server, refreshed in place after a delete.
class BookmarkPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kBookmarkList;

    // Autoreleased.
    static BookmarkPopupLayer* create();
    ~BookmarkPopupLayer() override;

    bool show(int argument) override;
    bool handleNetworkResult(MIProtocol* protocol) override;

    BookmarkTableView* getTable() const { return m_table; }

private:
    BookmarkPopupLayer();

    Retained<BookmarkTableView> m_table;
};
