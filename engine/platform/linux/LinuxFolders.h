#pragma once

#include <string>

// Where the application's files live on a Linux desktop. Every folder ends in "/".
class LinuxFolders
{
public:
    // $XDG_DATA_HOME/brennmar/ (default ~/.local/share/brennmar/), created when missing: the
    // writable folder, searched before the resources.
    static std::string documents();
    // $XDG_CACHE_HOME/brennmar/ (default ~/.cache/brennmar/).
    static std::string caches();
    // $XDG_CONFIG_HOME/brennmar/ (default ~/.config/brennmar/), home of the preferences store.
    static std::string preferences();
    // $BRENNMAR_RESOURCES, else the folder Resources beside the executable: the read-only bundle.
    static std::string resources();

    // Creates the folder and its missing parents; true when it exists afterwards.
    static bool makeFolders(const std::string& path);
};
