// The `tagwright recognize` process as a user meets it, beside the per-term
// byte loop in the same run. The program is the tagwright beside this
// benchmark; every run's CPU time, page faults and peak memory are the
// kernel's count for that process.
//
// - Start-up: one character of text with the sample account list of
//   `tagwright init`, with 32,764 references and with 300,000. Read the
//   large lists' figures as ratios to the sample list's row of the same run.
//   The same with a 1 KB paragraph, for which the matcher sorts its terms.
// - Throughput: 1 MB of text with 32,764 references and --json, against the
//   byte loop over the same text and terms (run once, in this process);
//   the output is checked against the loop's before timing.
// - Memory: 16 MB of text against 2 MB, same list: what each further byte
//   of text costs at the peak. Both texts are long enough for the matcher
//   to build its automaton, so both peaks hold the same lists and matcher.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "recognition/list_files.h"
#include "recognition_corpus.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using tw::recognition::TermHit;
namespace corpus = tw::recognition::bench;

fs::path ProgramFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

const fs::path& ScratchRoot() {
  static const fs::path root = [] {
    fs::path folder = fs::temp_directory_path() / ("tagwright-startup-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(fs::temp_directory_path() / ("tagwright-startup-bench-" + std::to_string(::getpid())), ignored);
    });
    return folder;
  }();
  return root;
}

// The kernel counts a spawned program's peak memory from that of the
// process it was spawned from. This process keeps its big tables only while
// making homes and texts; before each run its own peak is set back to what
// it holds now, so that the child's peak is its own.
void ForgetOwnPeak() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

// What one run of the program cost, as the kernel counted it.
struct ChildCost {
  int status = -1;
  double cpu_seconds = 0;  // user + system
  long minor_faults = 0;
  double peak_bytes = 0;
};

// Runs tagwright with `arguments`, standard input from `input` and standard
// output to `output`.
ChildCost RunTagwright(const std::vector<std::string>& arguments, const std::string& input = "/dev/null",
                       const std::string& output = "/dev/null") {
  ForgetOwnPeak();
  const std::string program = (ProgramFolder() / "tagwright").string();
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
  pid_t child = 0;
  const int error = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::runtime_error("cannot start " + program);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  ChildCost cost;
  cost.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  cost.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  cost.minor_faults = usage.ru_minflt;
  cost.peak_bytes = static_cast<double>(usage.ru_maxrss) * 1024.0;
  return cost;
}

// Homes made once per process: "sample" by tagwright init, the others with
// generated account lists of that many references.
const fs::path& Home(int64_t references) {
  static std::vector<std::pair<int64_t, fs::path>> made;
  for (const auto& [count, home] : made) {
    if (count == references) return home;
  }
  const fs::path home = ScratchRoot() / (references == 0 ? "sample" : std::to_string(references));
  if (RunTagwright({"--home", home.string(), "init"}).status != 0) throw std::runtime_error("tagwright init failed");
  if (references > 0) {
    const std::vector<std::string> terms = corpus::MakeTermTable(static_cast<size_t>(references));
    std::vector<tw::recognition::AccountRow> rows;
    for (size_t slot = 3; slot < terms.size(); ++slot) rows.push_back({terms[slot], terms[slot] + " name"});
    tw::recognition::WriteListFile(tw::recognition::AccountListReadPath(home), rows);
  }
  made.emplace_back(references, home);
  return made.back().second;
}

// A file of `bytes` bytes of prose naming the terms of `references` rows.
std::string TextFile(int64_t references, size_t bytes) {
  const fs::path file = ScratchRoot() / ("text-" + std::to_string(references) + "-" + std::to_string(bytes));
  if (!fs::exists(file)) {
    const std::vector<std::string> terms = corpus::MakeTermTable(static_cast<size_t>(references));
    std::mt19937_64 random(corpus::kCorpusSeed + 1);
    std::ofstream(file, std::ios::binary) << corpus::MakeText(bytes, terms, random);
  }
  return file.string();
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The (position, length) pairs of `recognize --json` output, in order.
std::vector<std::pair<int32_t, int32_t>> JsonTags(const std::string& json) {
  std::vector<std::pair<int32_t, int32_t>> tags;
  for (size_t at = json.find("{\"position\": "); at != std::string::npos; at = json.find("{\"position\": ", at + 1)) {
    int position = 0, length = 0;
    if (std::sscanf(json.c_str() + at, "{\"position\": %d, \"length\": %d", &position, &length) == 2) {
      tags.emplace_back(position, length);
    }
  }
  return tags;
}

// The argument is the number of references; 0 is the sample list.
void BM_RecognizeOneCharacter(benchmark::State& state) {
  const std::string home = Home(state.range(0)).string();
  if (RunTagwright({"--home", home, "recognize", "x"}).status != 0) {
    state.SkipWithError("tagwright recognize failed");
    return;
  }
  double cpu = 0, faults = 0, peak = 0;
  for (auto _ : state) {
    const ChildCost cost = RunTagwright({"--home", home, "recognize", "x"});
    cpu += cost.cpu_seconds;
    faults += static_cast<double>(cost.minor_faults);
    peak = std::max(peak, cost.peak_bytes);
  }
  // Per run: CPU time of the process (the real time above includes
  // waiting for a core on a busy machine), page faults and peak memory.
  state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["faults"] = benchmark::Counter(faults, benchmark::Counter::kAvgIterations);
  state.counters["peak_MB"] = peak / 1e6;
}
BENCHMARK(BM_RecognizeOneCharacter)
    ->ArgName("references")
    ->Arg(0)
    ->Arg(32764)
    ->Arg(300000)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One 1 KB paragraph, as Office hands the recognizer: unlike one
// character, it makes the matcher sort its terms.
void BM_RecognizeParagraph(benchmark::State& state) {
  const std::string home = Home(state.range(0)).string();
  const std::string text_file = TextFile(state.range(0), 1024);
  if (RunTagwright({"--home", home, "recognize"}, text_file).status != 0) {
    state.SkipWithError("tagwright recognize failed");
    return;
  }
  double cpu = 0, peak = 0;
  for (auto _ : state) {
    const ChildCost cost = RunTagwright({"--home", home, "recognize"}, text_file);
    cpu += cost.cpu_seconds;
    peak = std::max(peak, cost.peak_bytes);
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["peak_MB"] = peak / 1e6;
}
BENCHMARK(BM_RecognizeParagraph)
    ->ArgName("references")
    ->Arg(0)
    ->Arg(32764)
    ->Arg(300000)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// 1 MB with --json: the process against the byte loop, both in CPU time.
void BM_RecognizeMegabyteJson(benchmark::State& state) {
  const int64_t references = state.range(0);
  const std::string home = Home(references).string();
  const std::string text_file = TextFile(references, size_t{1} << 20);
  const std::string output = (ScratchRoot() / "tags.json").string();
  double loop_seconds = 0;
  {
    // The terms as the recognizer reads them from the list (the writer
    // spells some characters its own way).
    std::vector<std::string> terms;
    int32_t term_count = 0;
    tw::recognition::LoadAccountTerms(home, terms, term_count);
    const std::string text = ReadFile(text_file);
    const double start = ProcessCpuSeconds();
    const std::vector<TermHit> hits = corpus::ByteLoopRecognize(text, terms);
    loop_seconds = ProcessCpuSeconds() - start;
    std::vector<std::pair<int32_t, int32_t>> expected;
    for (const TermHit& hit : hits) expected.emplace_back(hit.position, hit.length);
    if (RunTagwright({"--home", home, "--json", "recognize"}, text_file, output).status != 0 ||
        JsonTags(ReadFile(output)) != expected) {
      state.SkipWithError("tagwright's tags differ from the byte loop's");
      return;
    }
  }
  double cpu = 0, peak = 0;
  for (auto _ : state) {
    const ChildCost cost = RunTagwright({"--home", home, "--json", "recognize"}, text_file);
    cpu += cost.cpu_seconds;
    peak = std::max(peak, cost.peak_bytes);
  }
  const double process_seconds = cpu / static_cast<double>(state.iterations());
  state.counters["cpu_ms"] = process_seconds * 1e3;
  state.counters["byte_loop_ms"] = loop_seconds * 1e3;
  state.counters["times_byte_loop"] = loop_seconds / process_seconds;
  state.counters["peak_MB"] = peak / 1e6;
}
BENCHMARK(BM_RecognizeMegabyteJson)
    ->ArgName("references")
    ->Arg(32764)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The peak with 16 MB of text less the peak with 2 MB, per further byte.
void BM_RecognizeMemoryPerTextByte(benchmark::State& state) {
  const int64_t references = state.range(0);
  const std::string home = Home(references).string();
  const size_t small = size_t{2} << 20, large = size_t{16} << 20;
  const std::string small_file = TextFile(references, small), large_file = TextFile(references, large);
  double small_peak = 0, large_peak = 0;
  for (auto _ : state) {
    const ChildCost on_small = RunTagwright({"--home", home, "--json", "recognize"}, small_file);
    const ChildCost on_large = RunTagwright({"--home", home, "--json", "recognize"}, large_file);
    if (on_small.status != 0 || on_large.status != 0) {
      state.SkipWithError("tagwright recognize failed");
      return;
    }
    small_peak = std::max(small_peak, on_small.peak_bytes);
    large_peak = std::max(large_peak, on_large.peak_bytes);
  }
  state.counters["peak_2MB_MB"] = small_peak / 1e6;
  state.counters["peak_16MB_MB"] = large_peak / 1e6;
  state.counters["bytes_per_text_byte"] = (large_peak - small_peak) / static_cast<double>(large - small);
}
BENCHMARK(BM_RecognizeMemoryPerTextByte)
    ->ArgName("references")
    ->Arg(32764)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
