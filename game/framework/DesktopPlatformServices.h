#pragma once

#include <string>
#include <vector>

#include "framework/PlatformServices.h"

class MainThreadQueue;

// The desktop's stand-ins: a simulated channel account service keeping its accounts in an
// owner-only file of the writable folder, recorded orders and shares, and URLs handed to an
// opener program as one argument, never through a shell.
class DesktopPlatformServices : public PlatformServices
{
public:
    // The account a login picks when this names none: an unattended run sets it.
    static constexpr const char* kAccountVariable = "BRENNMAR_CHANNEL_ACCOUNT";
    static constexpr const char* kAccountsFile = "channel_accounts.txt";
    static constexpr const char* kDefaultAccount = "default";

    struct Order
    {
        float amount;
        std::string productName;
        std::string description;
        std::string extraInformation;
    };

    // Answers go through the queue, which the main loop drains.
    DesktopPlatformServices(std::string writableFolder, MainThreadQueue& queue);

    void login() override;
    void logout() override;
    void pay(float amount, const std::string& productName, const std::string& description,
             const std::string& extraInformation) override;
    void share(const std::string& text, const std::string& image, const std::string& url) override;
    bool openUrl(const std::string& url) override;

    // The program URLs are handed to ("xdg-open").
    void setOpener(std::string program) { m_opener = std::move(program); }
    const std::vector<Order>& getOrders() const { return m_orders; }
    size_t getShareCount() const { return m_shares; }

    // The member id and a fresh token of the named account, made on its first login; the file is
    // written owner-only. False when the file cannot be written.
    bool signIn(const std::string& account, std::string* memberId, std::string* token);

private:
    std::string m_folder;
    MainThreadQueue& m_queue;
    std::string m_opener = "xdg-open";
    std::vector<Order> m_orders;
    size_t m_shares = 0;
};
