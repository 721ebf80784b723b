#pragma once

#include <string>

// Passwords are kept as salted yescrypt hashes, never as they were sent. The cost is modest: a
// local server hashes at each register and password login, and tests and benchmarks make many.
namespace PasswordHash {

// Empty when the system cannot hash (no entropy for a salt): such a password is not kept.
std::string of(const std::string& password);
// Whether the password is the one kept. A kept text that is no hash is a plain password of an
// older file, compared as it is: `isHash` tells the caller to replace it.
bool matches(const std::string& password, const std::string& kept);
bool isHash(const std::string& kept);

}  // namespace PasswordHash
