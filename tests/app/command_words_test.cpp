// The words of a session line, split as a shell splits a simple command.
#include "command_words.h"

#include <gtest/gtest.h>

namespace tw::app {
namespace {

using Words = std::vector<std::string>;

// Compares SplitCommandWords with expected word lists, line by line, and then checks that lines
// with an open quote or a trailing backslash throw CommandWordsError instead of returning words.
TEST(CommandWords, SplitAsAShellDoes) {
  // C++ escaping doubles the backslashes here: the entry with a\\nb passes a, backslash, n, b.
  // That backslash survives, while the ones before a backslash and before $ are dropped, as in a
  // shell's double quotes.
  const struct {
    const char* line;
    Words words;
  } cases[] = {
      {"", {}},
      {"   \t ", {}},
      {"# a comment", {}},
      {"menu # the menu", {"menu"}},
      {"invoke 4  --app\texcel", {"invoke", "4", "--app", "excel"}},
      {"recognize 'Acme Ltd'", {"recognize", "Acme Ltd"}},
      {"recognize \"Acme \\\"Big\\\" Ltd\"", {"recognize", "Acme \"Big\" Ltd"}},
      {"recognize \"a\\nb \\\\ \\$x\"", {"recognize", "a\\nb \\ $x"}},
      {"recognize 'it'\\''s'", {"recognize", "it's"}},
      {"recognize Acme\\ Ltd", {"recognize", "Acme Ltd"}},
      {"call X --arg text=''", {"call", "X", "--arg", "text="}},
      {"call X ''", {"call", "X", ""}},
      {"recognize a#b", {"recognize", "a#b"}},
      {"recognize '#not a comment'", {"recognize", "#not a comment"}},
      {"menu\r", {"menu"}},
      {"recognize 'Café Müller'", {"recognize", "Café Müller"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCommandWords(c.line), c.words) << c.line;
}

TEST(CommandWords, RefusesWhatAShellWouldWaitFor) {
  // The last entry reads "a\" once C++ has unescaped it: its backslash escapes the second quote,
  // so the first stays open.
  for (const char* line : {"recognize 'Acme", "recognize \"Acme", "recognize Acme\\", "recognize \"a\\\""}) {
    EXPECT_THROW(SplitCommandWords(line), CommandWordsError) << line;
  }
}

}  // namespace
}  // namespace tw::app
