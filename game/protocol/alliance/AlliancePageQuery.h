#pragma once

#include <initializer_list>
#include <vector>

#include "framework/net/MIProtocolResponse.h"
#include "protocol/alliance/AllianceRecords.h"

class Alliance;
class CCNode;

// A query of one page of the alliance popup: nothing is sent after the code; the reply refills
// the alliance the popup shows with the page's records.
class AlliancePageQuery : public MIProtocolResponse
{
public:
    ~AlliancePageQuery() override;

    void onSuccess() override;

    // The tab button to select when the reply arrives; not retained, never sent.
    virtual CCNode* getTabNode() const { return m_tabNode; }
    virtual void setTabNode(CCNode* node) { m_tabNode = node; }

protected:
    // withPropertyUpdate: one property update follows the records.
    AlliancePageQuery(int32_t code, Alliance* alliance, std::initializer_list<AllianceRecords::Kind> records,
                      bool withPropertyUpdate = false);

private:
    Alliance* m_alliance;
    CCNode* m_tabNode = nullptr;
    std::vector<AllianceRecords::Kind> m_records;
    bool m_withPropertyUpdate;
};
