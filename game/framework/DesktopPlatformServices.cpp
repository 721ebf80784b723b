/*
 * Plays the channel platform locally. Login, logout and share post their answers to the main
 * thread queue instead of calling back at once, so a caller gets its result only after its own
 * call has returned. Accounts persist in a text file that signIn rewrites on each login; orders
 * and the share count live in memory only.
 */
#include "framework/DesktopPlatformServices.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <utility>

#include "core/CCLog.h"
#include "framework/MainThreadQueue.h"
#include "framework/PlatformBridge.h"

// POSIX leaves this declaration to the program; openUrl passes it on so that the opener gets this
// process's environment.
extern char** environ;

namespace {

// Each byte gives two digits, high half first: 0xa7 becomes "a7". The 16 bytes signIn asks for
// make a token of 32 characters.
std::string randomHex(size_t bytes)
{
    std::random_device device;
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < bytes; ++i) {
        const unsigned int value = device() & 0xffu;
        text += digits[value >> 4];
        text += digits[value & 0xfu];
    }
    return text;
}

// A name of the file: letters, digits, '.', '-', '_' and '@'.
bool isAccountName(const std::string& name)
{
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '-' || c == '_' || c == '@';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

DesktopPlatformServices::DesktopPlatformServices(std::string writableFolder, MainThreadQueue& queue)
    : m_folder(std::move(writableFolder)), m_queue(queue)
{
}

// Reads the whole file, takes the account's line out, and appends it again with the same member id
// and a new token. An account without a line gets a new id. The outputs are set only on success.
bool DesktopPlatformServices::signIn(const std::string& account, std::string* memberId, std::string* token)
{
    const std::string path = m_folder + kAccountsFile;
    // Lines "name member-id token"; other lines are kept as they are.
    std::vector<std::string> lines;
    std::string member;
    {
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line) && lines.size() < 10000) {
            std::istringstream fields(line);
            std::string name, id, oldToken;
            // Fields are split at blanks, so an account name must not contain one; login checks
            // this with isAccountName before calling.
            fields >> name >> id >> oldToken;
            if (name == account && !id.empty()) {
                member = id;
                continue;
            }
            lines.push_back(line);
        }
    }
    // The sum lies between 100000000 and 999999999, so a new id has nine digits.
    if (member.empty()) member = std::to_string(100000000 + std::random_device()() % 900000000u);
    const std::string fresh = randomHex(16);
    lines.push_back(account + " " + member + " " + fresh);

    // The new content goes to a temporary file first, and rename then replaces the old file in one
    // step. A failure before that leaves the old accounts as they were.
    const std::string temporary = path + ".tmp";
    // The mode given to open counts only when the file is created; fchmod sets it on a leftover
    // temporary file as well.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        CCLog("channel service: cannot write its accounts file");
        return false;
    }
    ::fchmod(fd, 0600);
    std::string content;
    for (const std::string& line : lines) content += line + "\n";
    // A short write counts as a failure, so a truncated list never replaces the accounts.
    const bool written = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    ::close(fd);
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        CCLog("channel service: cannot write its accounts file");
        return false;
    }
    *memberId = member;
    *token = fresh;
    return true;
}

void DesktopPlatformServices::login()
{
    const char* named = std::getenv(kAccountVariable);
    std::string account = named != nullptr && *named != '\0' ? named : kDefaultAccount;
    if (!isAccountName(account)) {
        CCLog("channel service: %s is not an account name; the default account logs in", kAccountVariable);
        account = kDefaultAccount;
    }
    std::string member, token;
    if (!signIn(account, &member, &token)) return;
    // The strings are captured by value because the lambda runs after login has returned.
    m_queue.post([member, token] { platformOnLoginResult(member.c_str(), token.c_str()); });
}

void DesktopPlatformServices::logout()
{
    m_queue.post([] { platformOnLogoutResult(0); });
}

void DesktopPlatformServices::pay(float amount, const std::string& productName, const std::string& description,
                                  const std::string& extraInformation)
{
    m_orders.push_back(Order{amount, productName, description, extraInformation});
}

void DesktopPlatformServices::share(const std::string&, const std::string&, const std::string&)
{
    ++m_shares;
    m_queue.post([] { platformOnShareResponse(0); });
}

bool DesktopPlatformServices::openUrl(const std::string& url)
{
    if (!platformIsOpenableUrl(url)) return false;
    std::string program = m_opener;
    std::string argument = url;
    // posix_spawnp wants writable char pointers, hence the local copies of program and URL. It
    // looks the program up in PATH, and the null ends the list.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        CCLog("cannot start %s to open a URL", program.c_str());
        return false;
    }
    // The opener hands over and ends; reap it so it leaves no zombie.
    int status = 0;
    ::waitpid(child, &status, 0);
    return true;
}
