/*
 * Hashes passwords with yescrypt through libcrypt. A new hash gets a fresh salt, while a check
 * hashes the given password with the kept text as its setting, which carries salt and cost, and
 * compares the results.
 */
#include "account/PasswordHash.h"

#include <crypt.h>

#include <cstring>
#include <memory>

namespace {

constexpr unsigned long kCost = 1;

}  // namespace

namespace PasswordHash {

std::string of(const std::string& password)
{
    // A NUL would end the password for the hash: what follows it would not count.
    if (password.find('\0') != std::string::npos) return {};
    char salt[CRYPT_GENSALT_OUTPUT_SIZE];
    if (crypt_gensalt_rn("$y$", kCost, nullptr, 0, salt, sizeof salt) == nullptr) return {};
    // The structure takes tens of kilobytes, too much to put on the stack lightly.
    auto data = std::make_unique<crypt_data>();
    const char* hash = crypt_rn(password.c_str(), salt, data.get(), sizeof *data);
    return hash != nullptr && hash[0] == '$' ? std::string(hash) : std::string();
}

bool isHash(const std::string& kept)
{
    return kept.rfind("$y$", 0) == 0;
}

bool matches(const std::string& password, const std::string& kept)
{
    // An empty kept text matches nothing, not even an empty password.
    if (password.find('\0') != std::string::npos || kept.empty()) return false;
    if (!isHash(kept)) return password == kept;
    auto data = std::make_unique<crypt_data>();
    const char* hash = crypt_rn(password.c_str(), kept.c_str(), data.get(), sizeof *data);
    return hash != nullptr && kept == hash;
}

}  // namespace PasswordHash
