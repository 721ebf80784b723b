#include "MessageCases.h"

void addCityMessageCases(std::vector<MessageCase>& cases)
{
    (void)cases;
}
