/*
 * Joins the request families into one list, built once on the first call; later calls return a
 * reference to that same list.
 */
#include "MessageCases.h"

const std::vector<MessageCase>& messageCases()
{
    static const std::vector<MessageCase> cases = [] {
        std::vector<MessageCase> all;
        addAccountMessageCases(all);
        addCityMessageCases(all);
        addCasinoQuestMessageCases(all);
        addWorldMapMessageCases(all);
        addAllianceMessageCases(all);
        addSocialGearMessageCases(all);
        addStartUpMessageCases(all);
        return all;
    }();
    return cases;
}
