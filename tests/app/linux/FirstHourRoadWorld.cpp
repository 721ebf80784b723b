#include "app/linux/FirstHourRoad.h"

namespace app_process {

void FirstHourRoad::playWorldAndAlliance(Process& client)
{
    (void)client;
}

}  // namespace app_process
