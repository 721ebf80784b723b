#pragma once

#include <string>

class GameData;

// The checks of the account forms, in the order the player hears of them.
namespace AccountForms {

// The toast of the first check the e-mail binding fails (a format, a user-name length, a password
// length, the confirmation), or "" when it may be sent. Lengths count UTF-8 characters.
std::string bindRefusal(const char* email, const char* password, const char* confirmation, const GameData& data);
// The text of the key formatted with the limits.
std::string lengthError(const char* key, int minimum, int maximum);
void toastLengthError(const char* key, int minimum, int maximum);

}  // namespace AccountForms
