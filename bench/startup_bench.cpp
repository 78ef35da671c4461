// Start-up as a user meets it: the whole `tagwright recognize` process for
// one character of text, with the sample account list of `tagwright init`,
// with 32,764 references and with 300,000. The program is the tagwright
// beside this benchmark. Read the large lists' times as ratios to the
// sample list's row of the same run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "recognition/list_files.h"
#include "recognition_corpus.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path ProgramFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// Runs tagwright with `arguments`, its output to /dev/null; returns its
// exit status.
int RunTagwright(const std::vector<std::string>& arguments) {
  const std::string program = (ProgramFolder() / "tagwright").string();
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t child = 0;
  const int error = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::runtime_error("cannot start " + program);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Homes made once per process: "sample" by tagwright init, the others with
// generated account lists of that many references.
const fs::path& Home(int64_t references) {
  static const fs::path root = [] {
    fs::path folder = fs::temp_directory_path() / ("tagwright-startup-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(fs::temp_directory_path() / ("tagwright-startup-bench-" + std::to_string(::getpid())), ignored);
    });
    return folder;
  }();
  static std::vector<std::pair<int64_t, fs::path>> made;
  for (const auto& [count, home] : made) {
    if (count == references) return home;
  }
  const fs::path home = root / (references == 0 ? "sample" : std::to_string(references));
  if (RunTagwright({"--home", home.string(), "init"}) != 0) throw std::runtime_error("tagwright init failed");
  if (references > 0) {
    const std::vector<std::string> terms = tw::recognition::bench::MakeTermTable(static_cast<size_t>(references));
    std::vector<tw::recognition::AccountRow> rows;
    for (size_t slot = 3; slot < terms.size(); ++slot) rows.push_back({terms[slot], terms[slot] + " name"});
    tw::recognition::WriteListFile(tw::recognition::AccountListReadPath(home), rows);
  }
  made.emplace_back(references, home);
  return made.back().second;
}

// The argument is the number of references; 0 is the sample list.
void BM_RecognizeOneCharacter(benchmark::State& state) {
  const std::string home = Home(state.range(0)).string();
  if (RunTagwright({"--home", home, "recognize", "x"}) != 0) {
    state.SkipWithError("tagwright recognize failed");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(RunTagwright({"--home", home, "recognize", "x"}));
}
BENCHMARK(BM_RecognizeOneCharacter)
    ->ArgName("references")
    ->Arg(0)
    ->Arg(32764)
    ->Arg(300000)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
