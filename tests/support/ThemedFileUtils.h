#pragma once

#include <set>
#include <string>

#include "platform/linux/CCFileUtilsLinux.h"

// File utilities that look in a folder of generated art after every search path, for the pictures
// (images, sprite sheets, bitmap fonts) nothing else provides, as the application's resource root
// would. Finding a file loads nothing: a screen sees only the pictures that were loaded, as in the
// application. Sounds and data files are never taken from there.
class ThemedFileUtils : public CCFileUtilsLinux
{
public:
    explicit ThemedFileUtils(std::string folder);

    std::string fullPathForFilename(const char* pszFileName) override;

    // While one lives (one at a time), the shared file utilities are themed with the folder: at
    // once, and again after each purge that calls reinstate(). An empty folder themes nothing.
    class Fallback
    {
    public:
        explicit Fallback(const std::string& folder);
        ~Fallback();
        Fallback(const Fallback&) = delete;
        Fallback& operator=(const Fallback&) = delete;
    };

    // While one lives (one at a time), the bundle lacks the pictures of the names, as a player's
    // may: no search finds them (nor a file a test wrote), so they fail to load; any loaded before
    // are dropped from the texture cache and loaded again at its end. Needs the themed file
    // utilities (a living fallback).
    class Lacking
    {
    public:
        explicit Lacking(std::set<std::string> names);
        ~Lacking();
        Lacking(const Lacking&) = delete;
        Lacking& operator=(const Lacking&) = delete;

        // The names of these that a search asked for since the Lacking began, from whichever
        // thread: every load or texture lookup of a file searches for it first.
        std::set<std::string> asked() const;
    };

    // After a purge of the shared file utilities: makes them themed again while a fallback lives.
    // The search paths carry over.
    static void reinstate();

private:
    // Puts a new instance in place of the shared one, with its search paths.
    static void replaceShared(CCFileUtils* replacement);

    std::string m_folder;
};
