#include "MessageCases.h"

void addAllianceMessageCases(std::vector<MessageCase>& cases)
{
    (void)cases;
}
