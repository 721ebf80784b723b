#pragma once

#include <string>

// The outside services the platform bridge reaches: the channel platform's login, logout and
// payment, the sharing client and the URL opener. The desktop stand-ins serve the application;
// tests put recording ones in their place. Results reach the bridge's result functions on the
// main thread, on a later frame.
class PlatformServices
{
public:
    virtual ~PlatformServices() = default;

    // Answers platformOnLoginResult (member id, token).
    virtual void login() = 0;
    // Answers platformOnLogoutResult.
    virtual void logout() = 0;
    // Records the order and returns at once: its outcome arrives only as the server's charge push.
    virtual void pay(float amount, const std::string& productName, const std::string& description,
                     const std::string& extraInformation) = 0;
    // Answers platformOnShareResponse (0 for success).
    virtual void share(const std::string& text, const std::string& image, const std::string& url) = 0;
    // The URL has passed platformIsOpenableUrl; false when it could not be handed over.
    virtual bool openUrl(const std::string& url) = 0;
};
