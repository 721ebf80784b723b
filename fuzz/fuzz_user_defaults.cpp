#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "core/CCUserDefault.h"
#include "platform/linux/LinuxUserDefaults.h"

// The settings files: the store's own file, and the legacy XML file whose values move into it.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Every folder the settings use lies in the scratch folder.
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        setenv(variable, fuzz::scratchFolder().c_str(), 1);
    std::filesystem::create_directories(fuzz::scratchFolder() + "brennmar");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string store = fuzz::writeScratch(data, size, "store.plist");
    LinuxUserDefaults opened(store);
    std::string text;
    opened.stringForKey("a", text);

    fuzz::writeScratch(data, size, "brennmar/UserDefault.xml");
    CCUserDefault* defaults = CCUserDefault::sharedUserDefault();
    defaults->getStringForKey("a");
    defaults->getBoolForKey("b");
    CCUserDefault::purgeSharedUserDefault();
    return 0;
}
