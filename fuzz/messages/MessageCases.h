#pragma once

#include <cstdint>
#include <vector>

class MIProtocol;

// One request class as the message fuzz target answers it: a new request, ready to be encoded
// and then handed a reply, with one reference for the caller.
struct MessageCase
{
    int32_t code;
    MIProtocol* (*make)();
};

// Every request class of the game, one list per family; each family's file fills its own.
void addAccountMessageCases(std::vector<MessageCase>& cases);
void addCityMessageCases(std::vector<MessageCase>& cases);
void addCasinoQuestMessageCases(std::vector<MessageCase>& cases);
void addWorldMapMessageCases(std::vector<MessageCase>& cases);
void addAllianceMessageCases(std::vector<MessageCase>& cases);
void addSocialGearMessageCases(std::vector<MessageCase>& cases);
void addStartUpMessageCases(std::vector<MessageCase>& cases);

// All of them, in the order above.
const std::vector<MessageCase>& messageCases();
