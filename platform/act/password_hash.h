// Salted password hashes for ACT! users: PBKDF2-HMAC-SHA256 (OpenSSL's
// libcrypto) with a random 16-byte salt. A hash is kept as one text,
//   $pbkdf2-sha256$i=<iterations>$<salt>$<hash>
// with salt and hash in unpadded base64, so the iteration count can be
// raised later without making stored hashes unreadable. Passwords are
// never stored, logged or recorded.
#pragma once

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

}  // namespace tw::platform::act
