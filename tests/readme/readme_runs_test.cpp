// Every example of README.md runs against the built tagwright command, as a
// reader would type it, so the README cannot drift from the program. The
// examples are read from README.md when the tests are listed, so a new
// example is run without touching this file (see readme_examples.h).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "readme_examples.h"

namespace tw::readme {

// Test names say which section; the parameter itself need not be printed.
void PrintTo(const Section& section, std::ostream* out) { *out << "README.md:" << section.line << " " << section.title; }

}  // namespace tw::readme

namespace {

using tw::readme::ExampleStep;
using tw::readme::Section;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

const std::vector<Section>& ReadmeSections() {
  static const std::vector<Section> sections =
      tw::readme::ReadExamples(ReadFile(std::filesystem::path(TAGWRIGHT_SOURCE_DIR) / "README.md"));
  return sections;
}

struct SkippedBlock {
  std::string section;
  ExampleStep step;
};

std::vector<SkippedBlock> SkippedBlocks() {
  std::vector<SkippedBlock> skipped;
  for (const Section& section : ReadmeSections()) {
    for (const ExampleStep& step : section.steps) {
      if (step.kind == ExampleStep::Kind::kSkipped) skipped.push_back({section.title, step});
    }
  }
  return skipped;
}

std::vector<Section> SectionsWithCommands() {
  std::vector<Section> sections;
  for (const Section& section : ReadmeSections()) {
    if (section.HasCommands()) sections.push_back(section);
  }
  return sections;
}

// A scratch folder that is the examples' current folder and $HOME, with
// `tagwright` on PATH meaning the built program. Examples without --home
// work in $HOME/tw, the home the command reference makes.
class ReadmeScratch {
 public:
  ReadmeScratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tagwright-readme-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
    root_ = pattern;
    std::filesystem::create_directories(root_ / ".bin");
    std::filesystem::create_directories(root_ / ".run");
    const char* bin = std::getenv("TAGWRIGHT_BIN");
    std::filesystem::copy(std::filesystem::path(TAGWRIGHT_SOURCE_DIR) / "tools", root_ / "tools",
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_symlink(std::filesystem::absolute(std::filesystem::path(bin ? bin : "bin") / "tagwright"),
                                    root_ / ".bin" / "tagwright");
  }
  ~ReadmeScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  void WriteFile(const std::string& name, const std::string& content) const {
    std::ofstream(root_ / name, std::ios::binary) << content;
  }

  struct Outcome {
    int status;
    std::string out, err;
  };
  Outcome Run(const std::string& command) const {
    const std::filesystem::path out = root_ / ".run" / "out", err = root_ / ".run" / "err";
    const std::string root = ShellQuote(root_.string());
    const std::string line = "cd " + root + " && env -u TAGWRIGHT_HOME HOME=" + root + " TAGWRIGHT_HOME=" +
                             ShellQuote((root_ / "tw").string()) + " PATH=" + ShellQuote((root_ / ".bin").string()) +
                             ":\"$PATH\" sh -c " + ShellQuote(command) + " </dev/null >" + ShellQuote(out.string()) +
                             " 2>" + ShellQuote(err.string());
    const int status = std::system(line.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
  }

 private:
  std::filesystem::path root_;
};

class ReadmeExamples : public ::testing::TestWithParam<Section> {};

TEST_P(ReadmeExamples, RunAsWritten) {
  const Section& section = GetParam();
  ReadmeScratch scratch;
  // A section's sample files are there before its first command.
  for (const ExampleStep& step : section.steps) {
    if (step.kind == ExampleStep::Kind::kFile) scratch.WriteFile(step.file_name, step.text);
  }
  for (const ExampleStep& step : section.steps) {
    if (step.kind == ExampleStep::Kind::kSkipped) {
      std::cout << "[ NOT RUN  ] README.md:" << step.line << " (" << step.skip_reason << ")\n";
      continue;
    }
    if (step.kind != ExampleStep::Kind::kCommand) continue;
    const auto outcome = scratch.Run(step.text);
    const std::string where = "README.md:" + std::to_string(step.line) + ": " + step.text;
    ASSERT_EQ(outcome.status, step.expected_status)
        << where << "\nstandard output:\n" << outcome.out << "standard error:\n" << outcome.err;
    if (step.expected) {
      const std::string& actual = step.expected->standard_error ? outcome.err : outcome.out;
      EXPECT_TRUE(tw::readme::MatchesLoosely(step.expected->text, actual))
          << where << "\nthe README shows:\n" << step.expected->text << "the command printed:\n" << actual;
    }
  }
}

// The section's title; a title that came before gets its line number.
std::string SectionName(const ::testing::TestParamInfo<Section>& info) {
  const std::string name = tw::readme::IdentifierOf(info.param.title);
  const std::vector<Section> sections = SectionsWithCommands();
  for (size_t i = 0; i < info.index; ++i) {
    if (tw::readme::IdentifierOf(sections[i].title) == name) return name + "_line_" + std::to_string(info.param.line);
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Readme, ReadmeExamples, ::testing::ValuesIn(SectionsWithCommands()), SectionName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ReadmeExamples);

// Blocks marked as not runnable are listed one by one, as skipped tests
// with the README's reason.
void PrintTo(const SkippedBlock& block, std::ostream* out) { *out << "README.md:" << block.step.line; }

class ReadmeExamplesNotRun : public ::testing::TestWithParam<SkippedBlock> {};

TEST_P(ReadmeExamplesNotRun, AreMarked) {
  GTEST_SKIP() << "README.md:" << GetParam().step.line << " is marked \"" << GetParam().step.skip_reason << "\":\n"
               << GetParam().step.text;
}

INSTANTIATE_TEST_SUITE_P(Readme, ReadmeExamplesNotRun, ::testing::ValuesIn(SkippedBlocks()),
                         [](const ::testing::TestParamInfo<SkippedBlock>& info) {
                           return tw::readme::IdentifierOf(info.param.section) + "_line_" +
                                  std::to_string(info.param.step.line);
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ReadmeExamplesNotRun);

// The tour and the command reference keep examples the tests can run: a
// fence written another way would silently take them out.
TEST(ReadmeExamplesFound, InTheTourAndTheCommandReference) {
  std::set<std::string> titles;
  for (const Section& section : SectionsWithCommands()) titles.insert(section.title);
  EXPECT_TRUE(titles.count("A five-minute tour")) << "no runnable example in the tour";
  EXPECT_TRUE(titles.count("Command reference")) << "no runnable example in the command reference";
}

}  // namespace
