#include "MessageCases.h"

void addCasinoQuestMessageCases(std::vector<MessageCase>& cases)
{
    (void)cases;
}
