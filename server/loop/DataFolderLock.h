#pragma once

#include <string>

// Holds the data folder for one server: two servers on one folder would each save its players
// over the other's. The lock is an exclusive flock on a file in the folder, held until the
// object goes; the system drops it when the process ends however it ends.
class DataFolderLock
{
public:
    // `folder` ends with a slash.
    explicit DataFolderLock(const std::string& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    bool held() const { return m_fd >= 0; }
    // Why it is not held, naming the folder.
    const std::string& error() const { return m_error; }

private:
    int m_fd = -1;
    std::string m_error;
};
