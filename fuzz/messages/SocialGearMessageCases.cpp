#include "MessageCases.h"

void addSocialGearMessageCases(std::vector<MessageCase>& cases)
{
    (void)cases;
}
