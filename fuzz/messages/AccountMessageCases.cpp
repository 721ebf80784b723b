#include "MessageCases.h"

void addAccountMessageCases(std::vector<MessageCase>& cases)
{
    (void)cases;
}
