#pragma once

#include <cstddef>
#include <cstdint>

// Plain socket steps shared by the test server and the local game server.
class LoopbackSocket
{
public:
    // A listening socket on 127.0.0.1 at the port (0 = an ephemeral one); -1 when it cannot
    // listen. The bound port goes to *boundPort. A positive receive buffer size is set on the
    // listener, so accepted connections start with it.
    static int listen(int port, int backlog, int receiveBufferSize, int* boundPort);
    // Writes everything, retrying after interruptions; false when the peer is gone.
    static bool writeAll(int fd, const uint8_t* bytes, size_t count);
};
