// Connection strings that hold a password under every spelling a person or a
// driver may use: the key in any letter case, blanks and tabs around it and
// its "=", plain, braced and never-closed braced values, at the start, in the
// middle or at the end, among other pairs (one with a brace that never
// closes), with different separators. Each password is made of the two
// fragments below, which no other part of a string holds, so an output that
// holds neither fragment holds no part of the password.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tw::testing {

inline constexpr std::string_view kSecretFragments[] = {"s3cr", "XyZ9"};

// True when `text` holds any fragment of a generated password.
inline bool ShowsSecret(std::string_view text) {
  for (std::string_view fragment : kSecretFragments) {
    if (text.find(fragment) != std::string_view::npos) return true;
  }
  return false;
}

// Every combination, each once; about 26,000 strings.
inline std::vector<std::string> SpelledSecretConnectionStrings() {
  const std::vector<std::string> keys = {"PWD", "pwd", "Pwd", "pWd", "PASSWORD", "password", "Password", "PassWord"};
  const std::vector<std::string> blanks = {"", " ", "\t", " \t "};
  // The password value; a never-closed brace takes the rest of the string.
  struct Value {
    std::string text;
    bool runs_to_end;
  };
  const std::vector<Value> values = {
      {"s3crXyZ9", false}, {"{s3cr;XyZ9}", false}, {"{s3cr}};XyZ9}", false}, {"{s3cr=;XyZ9", true},
      {"s3cr XyZ9", false}};
  const std::vector<std::string> others = {"DSN=Sales", "UID=ann", "Driver={SQLite3 ODBC Driver}", "Driver={x",
                                           "Database=C:\\Act\\a b.dbf"};
  const std::vector<std::string> separators = {";", "; ", ";\t"};
  std::vector<std::string> strings;
  for (const std::string& key : keys) {
    for (const std::string& before : blanks) {
      for (const std::string& around : blanks) {
        for (const Value& value : values) {
          const std::string pair = before + key + around + "=" + around + value.text;
          strings.push_back(pair);
          for (const std::string& separator : separators) {
            for (const std::string& other : others) {
              strings.push_back(other + separator + pair + separator);
              if (!value.runs_to_end) {
                strings.push_back(pair + separator + other);
                strings.push_back(other + separator + pair + separator + "UID=ann" + separator);
              }
            }
          }
        }
      }
    }
  }
  return strings;
}

}  // namespace tw::testing
