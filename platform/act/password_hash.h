// Salted password hashes for ACT! users: PBKDF2-HMAC-SHA256 (OpenSSL's
// libcrypto) with a random 16-byte salt. A hash is kept as one text,
//   $pbkdf2-sha256$i=<iterations>$<salt>$<hash>
// with salt and hash in unpadded base64, so the iteration count can be
// raised later without making stored hashes unreadable. Passwords are
// never stored, logged or recorded.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tw::platform::act {

// Moderate for a stand-in on a developer's machine (about 30 ms a hash)
// while still costly to guess against.
inline constexpr int kDefaultPasswordIterations = 100000;

// A new hash of `password` with a fresh random salt.
std::string HashPassword(std::string_view password, int iterations = kDefaultPasswordIterations);

// True when `password` gives `stored` (compared in constant time). A
// stored text that is not such a hash gives false.
bool VerifyPassword(std::string_view password, std::string_view stored);

// The iteration count a stored hash names; 0 for a text that is no hash.
int HashIterations(std::string_view stored);

// A well-formed hash of `iterations` with a random salt and digest: checking
// a password against it costs what checking against a user's hash of that
// count costs, and fails.
std::string DecoyHash(int iterations);

// The PBKDF2 iterations this thread has computed so far: lets a test compare
// the work two validations do without timing them.
uint64_t PasswordIterationsComputed();

}  // namespace tw::platform::act
