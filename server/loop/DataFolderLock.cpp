/*
 * Opens or creates server.lock in the data folder and takes its lock without waiting, ending with
 * either an open descriptor or an error text.
 */
#include "loop/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

DataFolderLock::DataFolderLock(const std::string& folder)
{
    const std::string path = folder + "server.lock";
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        m_error = "cannot open " + path + ": " + std::strerror(errno);
        return;
    }
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) return;
    m_error = errno == EWOULDBLOCK ? "another server is running on the data folder " + folder +
                                         "; stop it, or give this one another --data folder"
                                   : "cannot lock " + path + ": " + std::strerror(errno);
    ::close(m_fd);
    // With -1, held() answers false and the destructor does not close the descriptor again.
    m_fd = -1;
}

DataFolderLock::~DataFolderLock()
{
    if (m_fd >= 0) ::close(m_fd);
}
