// Runs the built tagwright program as a person or script would, in a
// scratch folder of the test's own, and captures what it printed.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/scratch_folder.h"

namespace tw::testing {

struct CommandResult {
  int exit_code;
  std::string out;
  std::string err;
};

inline std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

class TagwrightRunner : public ::testing::Test {
 protected:
  CommandResult Run(const std::string& arguments, const std::string& input = "") {
    const char* bin = std::getenv("TAGWRIGHT_BIN");
    const std::filesystem::path program = std::filesystem::path(bin ? bin : "bin") / "tagwright";
    const auto out = scratch_.path() / "out.txt", err = scratch_.path() / "err.txt", in = scratch_.path() / "in.txt";
    std::ofstream(in) << input;
    // A run that names no home gets one in the scratch folder, never the
    // user's own; `environment_` may change that.
    std::string env = "env -u TAGWRIGHT_HOME XDG_DATA_HOME=" + ShellQuote((scratch_.path() / "data").string()) + " ";
    if (!environment_.empty()) env += "env " + environment_ + " ";
    const std::string command = env + ShellQuote(program.string()) + " " + arguments + " <" +
                                ShellQuote(in.string()) + " >" + ShellQuote(out.string()) + " 2>" +
                                ShellQuote(err.string());
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(out), ReadBytes(err)};
  }
  std::filesystem::path HomePath() const { return scratch_.path() / "home"; }
  std::string Home() const { return ShellQuote(HomePath().string()); }
  std::filesystem::path WriteFile(const std::string& name, const std::string& text) {
    const auto path = scratch_.path() / name;
    std::ofstream(path) << text;
    return path;
  }

  ScratchFolder scratch_;
  std::string environment_;  // further arguments of env(1) for each run, e.g. "-u XDG_DATA_HOME HOME=/x"
};

}  // namespace tw::testing
