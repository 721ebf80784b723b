#include "MessageCases.h"

void addStartUpMessageCases(std::vector<MessageCase>& cases)
{
    (void)cases;
}
