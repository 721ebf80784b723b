#include "app/linux/FirstHourRoad.h"

namespace app_process {

void FirstHourRoad::playCampaignAndHero(Process& client)
{
    (void)client;
}

}  // namespace app_process
