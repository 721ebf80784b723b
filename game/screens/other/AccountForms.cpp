/*
 * Checks account input against the limits in GameData and builds the message for the first rule
 * broken. The checks return early, so one refusal is reported at a time and an empty string means
 * that all passed.
 */
#include "screens/other/AccountForms.h"

#include <cstring>

#include "data/GameData.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/ToastSprite.h"

namespace AccountForms {

std::string lengthError(const char* key, int minimum, int maximum)
{
    // The localized text is itself the format string and has to take two integers, the minimum
    // first.
    return safeFormat(getString(key), minimum, maximum);
}

void toastLengthError(const char* key, int minimum, int maximum)
{
    ToastSprite::showToast(lengthError(key, minimum, maximum).c_str());
}

std::string bindRefusal(const char* email, const char* password, const char* confirmation, const GameData& data)
{
    if (!isValidEmail(email)) return getString("wrong_email_format");
    const int emailLength = utf8Length(email);
    if (emailLength < data.getUsernameLengthMin() || emailLength > data.getUsernameLengthMax())
        return lengthError("input_id_length_error", data.getUsernameLengthMin(), data.getUsernameLengthMax());
    const int passwordLength = utf8Length(password);
    if (passwordLength < data.getPasswordLengthMin() || passwordLength > data.getPasswordLengthMax())
        return lengthError("input_password_length_error", data.getPasswordLengthMin(), data.getPasswordLengthMax());
    // Compared byte for byte, case included. The confirmation needs no length check of its own, as
    // it must equal a password that has just passed one.
    if (std::strcmp(password, confirmation) != 0) return getString("input_password_two_different");
    return "";
}

}  // namespace AccountForms
