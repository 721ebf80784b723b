#include "MessageCases.h"

void addWorldMapMessageCases(std::vector<MessageCase>& cases)
{
    (void)cases;
}
