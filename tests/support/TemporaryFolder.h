#pragma once

#include <optional>
#include <string>
#include <vector>

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it at the end of the scope.
class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // Absolute, ends in "/".
    const std::string& path() const { return m_path; }
    std::string file(const std::string& relative) const { return m_path + relative; }

    // Writes the bytes to the relative path, creating its folders; returns the full path.
    std::string write(const std::string& relative, const std::string& bytes) const;
    // Creates the relative folder and its parents; returns the full path with a trailing "/".
    std::string makeFolder(const std::string& relative) const;

    // The whole file, or nothing when it cannot be read.
    static std::optional<std::string> read(const std::string& fullPath);
    static bool exists(const std::string& fullPath);
    // The names in a folder, without "." and "..", in the order the system lists them.
    static std::vector<std::string> entries(const std::string& folder);

private:
    std::string m_path;
};

// Sets (or, with nullopt, unsets) an environment variable until the end of the scope.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, std::optional<std::string> value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_previous;
};
