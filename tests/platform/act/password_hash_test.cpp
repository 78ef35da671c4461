/*
 * Makes password hashes and checks them again, then feeds the verifier a known result and a row of
 * damaged texts. A stored hash carries its scheme, iteration count, salt and digest in one string,
 * so verifying needs nothing but the password and that string.
 */
#include "platform/act/password_hash.h"

#include <gtest/gtest.h>

namespace tw::platform::act {
namespace {

// Few iterations: these tests are about the format, not the cost.
constexpr int kQuick = 1000;

TEST(ActPasswordHashTest, VerifiesOnlyThePasswordThatMadeTheHash) {
  const std::string hash = HashPassword("Grüße, Welt!", kQuick);
  EXPECT_TRUE(hash.starts_with("$pbkdf2-sha256$i=1000$")) << hash;
  EXPECT_EQ(hash.find("Grüße"), std::string::npos);
  EXPECT_TRUE(VerifyPassword("Grüße, Welt!", hash));
  // Other letter case, one character too few, nothing at all, and one too many.
  for (const char* wrong : {"grüße, welt!", "Grüße, Welt", "", "Grüße, Welt!!"}) {
    EXPECT_FALSE(VerifyPassword(wrong, hash)) << wrong;
  }
  EXPECT_NE(HashPassword("Grüße, Welt!", kQuick), hash) << "each hash has a salt of its own";
}

TEST(ActPasswordHashTest, ReadsStandardPbkdf2Output) {
  // RFC 7914, section 11: PBKDF2-HMAC-SHA256("passwd", "salt", 1), the first 32 bytes.
  const std::string stored = "$pbkdf2-sha256$i=1$c2FsdA$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw";
  EXPECT_TRUE(VerifyPassword("passwd", stored));
  EXPECT_FALSE(VerifyPassword("password", stored));
}

TEST(ActPasswordHashTest, TextThatIsNoHashVerifiesNothing) {
  const std::string good = HashPassword("secret", kQuick);
  std::string tampered = good;
  // A 32-byte digest takes 43 base64 characters, so the twentieth from the end lies inside it.
  char& middle = tampered[tampered.size() - 20];
  middle = middle == 'A' ? 'B' : 'A';
  // 32 bytes leave two unused bits in the last character; only zeros are canonical.
  constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string padded = good;
  // The last character's index is a multiple of 4, so setting the lowest bit picks the next digit,
  // such as x for w. The 32 bytes stay the same.
  padded.back() = kDigits[kDigits.find(padded.back()) | 1];
  // Malformed text has to give false, not an exception.
  for (const std::string& stored :
       {std::string(), std::string("secret"), tampered, padded, std::string("$pbkdf2-sha256$i=0$c2FsdA$AAAA"),
        std::string("$pbkdf2-sha256$i=x$c2FsdA$AAAA"), std::string("$pbkdf2-sha256$i=1$c2FsdA"),
        std::string("$pbkdf2-sha256$i=1$c2F*dA$AAAA"), std::string("$argon2id$v=19$m=1,t=1,p=1$c2FsdA$AAAA")}) {
    EXPECT_FALSE(VerifyPassword("secret", stored)) << stored;
  }
}

}  // namespace
}  // namespace tw::platform::act
