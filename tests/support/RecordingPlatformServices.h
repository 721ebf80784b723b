#pragma once

#include <string>
#include <vector>

#include "framework/PlatformServices.h"

// The platform services of a screen test: the shares and opened addresses are recorded in order,
// the rest does nothing.
class RecordingPlatformServices : public PlatformServices
{
public:
    void login() override {}
    void logout() override {}
    void pay(float, const std::string&, const std::string&, const std::string&) override {}
    void share(const std::string& text, const std::string& image, const std::string& url) override
    {
        calls.push_back("share " + text + " " + image + " " + url);
    }
    bool openUrl(const std::string& url) override
    {
        calls.push_back("open " + url);
        return true;
    }
    std::vector<std::string> calls;
};
