/*
 * Adds up the healing price of a list of wounded in one pass and applies the ratio to the totals.
 */
#include "screens/city/troops/HospitalHealCost.h"

#include "core/CCArray.h"
#include "data/Cost.h"
#include "data/troops/Troop.h"
#include "protocol/troops/HospitalParam.h"

HospitalHealCost HospitalHealCost::of(CCArray* entries, int32_t ratio, const HospitalParam* edited, int32_t editedAmount)
{
    HospitalHealCost sum;
    for (unsigned int i = 0; i < entries->count(); ++i) {
        auto* entry = static_cast<HospitalParam*>(entries->objectAtIndex(i));
        // Lets a caller price an amount that is not yet stored in the entry.
        const int64_t amount = entry == edited ? editedAmount : entry->getAmount();
        if (amount <= 0) continue;
        CCArray* costs = entry->getTroop()->getCosts();
        for (unsigned int j = 0; j < costs->count(); ++j) {
            auto* cost = static_cast<Cost*>(costs->objectAtIndex(j));
            if (cost->getType() != 1) continue;
            switch (cost->getId()) {
                case 800001: sum.food += cost->getAmount() * amount; break;
                case 800003: sum.ore += cost->getAmount() * amount; break;
                case 800002: sum.silver += cost->getAmount() * amount; break;
                default: break;
            }
        }
    }
    // Scaling the totals loses less than scaling each kind: 15 and 5 food at ratio 300 give 20 *
    // 300 / 1000 = 6, while separately they would give 4 + 1 = 5.
    sum.food = sum.food * ratio / 1000;
    sum.ore = sum.ore * ratio / 1000;
    sum.silver = sum.silver * ratio / 1000;
    return sum;
}
