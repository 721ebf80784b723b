#pragma once

#include <cstdint>
#include <string>
#include <vector>

class MISocketBuffer;

// A file that the update server sends whole: its bytes in a reply, its place below the writable
// folder named by the resource list.
class DownloadedFile
{
public:
    // A relative path of plain segments: no leading "/", no "." / ".." / empty segment, no
    // backslash, no NUL. Anything else could leave the writable folder.
    static bool isSafePath(const std::string& path);

    // Reads int32 n, then n bytes. A negative or too large n consumes the rest and leaves the
    // buffer overrun, so the exchange fails without anything written.
    static bool readContent(MISocketBuffer* buffer, std::vector<uint8_t>& content);

    // Writes the bytes to the writable folder + path (missing folders made), through a temporary
    // file so that a failed write leaves the earlier copy whole, then forgets resolved paths. Needs
    // the game's facade, made at launch.
    static bool save(const std::string& path, const std::vector<uint8_t>& content);
};
