/*
 * Turns passwords into salted PBKDF2-SHA256 text and checks passwords against it. The text holds
 * the prefix, the iteration count, the salt and the hash, separated by "$", so VerifyPassword can
 * repeat the derivation from the stored text alone. HashPassword and DecoyHash both write this
 * form through Format.
 */
#include "platform/act/password_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tw::platform::act {

namespace {

constexpr std::string_view kPrefix = "$pbkdf2-sha256$i=";
constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;
// Each thread has its own count, so PasswordIterationsComputed reports only the work of the thread
// that calls it.
thread_local uint64_t iterations_computed = 0;

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Writes no "=" padding: the 16-byte salt takes 22 characters and the 32-byte hash 43.
std::string Base64(const std::vector<unsigned char>& bytes) {
  std::string text;
  uint32_t bits = 0;
  int count = 0;
  for (unsigned char byte : bytes) {
    bits = (bits << 8) | byte;
    count += 8;
    while (count >= 6) {
      count -= 6;
      text += kAlphabet[(bits >> count) & 0x3f];
    }
  }
  // Left-over bits are filled with zeros on the right. The single byte 0x4D gives "T" for its
  // first six bits, and the remaining 01 becomes 010000, which is "Q".
  if (count > 0) text += kAlphabet[(bits << (6 - count)) & 0x3f];
  return text;
}

// Reverses Base64 and refuses any character outside the alphabet, "=" included. "TQ" gives 0x4D;
// "TR" is refused because its spare bits are 0001, and "T" because six bits make no byte. Empty
// text gives an empty vector, which VerifyPassword has to rule out itself.
std::optional<std::vector<unsigned char>> FromBase64(std::string_view text) {
  std::vector<unsigned char> bytes;
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    const size_t value = kAlphabet.find(c);
    if (value == std::string_view::npos) return std::nullopt;
    bits = (bits << 6) | static_cast<uint32_t>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes.push_back(static_cast<unsigned char>((bits >> count) & 0xff));
    }
  }
  // Only the canonical spelling: left-over bits must be zero, so each hash
  // has exactly one text.
  if (count >= 6 || (bits & ((1u << count) - 1)) != 0) return std::nullopt;
  return bytes;
}

std::vector<unsigned char> Derive(std::string_view password, const std::vector<unsigned char>& salt, int iterations,
                                  size_t length) {
  std::vector<unsigned char> derived(length);
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                        static_cast<int>(salt.size()), iterations, EVP_sha256(), static_cast<int>(length),
                        derived.data()) != 1) {
    throw std::runtime_error("PBKDF2 failed");
  }
  // Reached only when the derivation succeeded, so failed calls are not counted.
  iterations_computed += static_cast<uint64_t>(iterations);
  return derived;
}

std::vector<unsigned char> RandomBytes(size_t count) {
  std::vector<unsigned char> bytes(count);
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw std::runtime_error("no random bytes for a password salt");
  }
  return bytes;
}

std::string Format(int iterations, const std::vector<unsigned char>& salt, const std::vector<unsigned char>& hash) {
  return std::string(kPrefix) + std::to_string(iterations) + "$" + Base64(salt) + "$" + Base64(hash);
}

}  // namespace

uint64_t PasswordIterationsComputed() { return iterations_computed; }

std::string HashPassword(std::string_view password, int iterations) {
  if (iterations < 1) throw std::invalid_argument("PBKDF2 needs at least one iteration");
  // A fresh salt for each call means the same password gives a different text each time.
  const std::vector<unsigned char> salt = RandomBytes(kSaltBytes);
  return Format(iterations, salt, Derive(password, salt, iterations, kHashBytes));
}

std::string DecoyHash(int iterations) {
  if (iterations < 1) throw std::invalid_argument("PBKDF2 needs at least one iteration");
  // Looks like a real hash but costs no derivation to make. VerifyPassword spends the same
  // iterations on it as on a real one with that count, and a match would be pure chance.
  return Format(iterations, RandomBytes(kSaltBytes), RandomBytes(kHashBytes));
}

int HashIterations(std::string_view stored) {
  if (!stored.starts_with(kPrefix)) return 0;
  stored.remove_prefix(kPrefix.size());
  int iterations = 0;
  const auto [end, error] = std::from_chars(stored.data(), stored.data() + stored.size(), iterations);
  // Returns 0 for anything without a usable count. The end of the text is tested before *end is
  // read; the salt and hash are not looked at.
  if (error != std::errc() || end == stored.data() + stored.size() || *end != '$' || iterations < 1) return 0;
  return iterations;
}

bool VerifyPassword(std::string_view password, std::string_view stored) {
  if (!stored.starts_with(kPrefix)) return false;
  stored.remove_prefix(kPrefix.size());
  const size_t salt_start = stored.find('$');
  if (salt_start == std::string_view::npos) return false;
  int iterations = 0;
  const auto [end, error] = std::from_chars(stored.data(), stored.data() + salt_start, iterations);
  // The number must fill the whole space up to "$", so "1000x$" is refused, as is a count too
  // large for an int.
  if (error != std::errc() || end != stored.data() + salt_start || iterations < 1) return false;
  const size_t hash_start = stored.find('$', salt_start + 1);
  if (hash_start == std::string_view::npos) return false;
  const auto salt = FromBase64(stored.substr(salt_start + 1, hash_start - salt_start - 1));
  const auto expected = FromBase64(stored.substr(hash_start + 1));
  // An empty hash must be refused here: comparing zero bytes would succeed for every password.
  if (!salt || !expected || salt->empty() || expected->empty()) return false;
  // Deriving as many bytes as were stored keeps both buffers the same length for the comparison.
  const auto derived = Derive(password, *salt, iterations, expected->size());
  // CRYPTO_memcmp takes the same time wherever the bytes differ, so timing does not show how much
  // of the hash matched.
  return CRYPTO_memcmp(derived.data(), expected->data(), derived.size()) == 0;
}

}  // namespace tw::platform::act
