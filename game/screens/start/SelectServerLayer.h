#pragma once

#include <cstdint>

#include "screens/common/ScreenTags.h"
#include "screens/start/StartPopupLayer.h"

class SelectServerItemTableView;

// The game servers of the server list, one a row. What choosing one does depends on who opened
// the list: pick the welcome popup's server, log in by e-mail, Facebook, or register there.
class SelectServerLayer : public StartPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kServerList;
    enum Mode : int32_t {
        kPickForWelcome = 0,
        kLoginByEmail = 1,
        kFacebook = 2,
        kRegister = 3,
    };

    static SelectServerLayer* create(int32_t mode);

    explicit SelectServerLayer(int32_t mode);
    ~SelectServerLayer() override;

    bool show(int argument) override;

    int32_t getMode() const { return m_mode; }
    SelectServerItemTableView* getTable() { return m_table; }

private:
    SelectServerItemTableView* m_table = nullptr;
    int32_t m_mode;
};
