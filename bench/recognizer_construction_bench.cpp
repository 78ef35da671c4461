// Construction of the recognizer as Office does it: read the account list
// and the database list from a component folder, then build the matcher.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>

#include "recognition/list_files.h"
#include "recognition/smart_tag_recognizer.h"
#include "recognition_corpus.h"
#include "support/scratch_folder.h"

namespace tw::recognition {
namespace {

// A component folder whose account list has `rows` references.
std::filesystem::path MakeHome(const tw::testing::ScratchFolder& scratch, size_t rows) {
  const std::vector<std::string> terms = bench::MakeTermTable(rows);
  std::vector<AccountRow> accounts;
  accounts.reserve(rows);
  for (size_t slot = 3; slot < terms.size(); ++slot) accounts.push_back({terms[slot], terms[slot] + " name"});
  std::filesystem::create_directories(scratch.path() / "Lists");
  WriteListFile(AccountListReadPath(scratch.path()), accounts);
  WriteListFile(DatabaseListReadPath(scratch.path()), "/data/Demo.dbf");
  return scratch.path();
}

void BM_RecognizerConstruction(benchmark::State& state) {
  tw::testing::ScratchFolder scratch;
  const std::filesystem::path home = MakeHome(scratch, static_cast<size_t>(state.range(0)));
  size_t matcher_bytes = 0;
  for (auto _ : state) {
    SmartTagRecognizerMeridel recognizer(home);
    benchmark::DoNotOptimize(recognizer.termCount());
  }
  {
    SmartTagRecognizerMeridel recognizer(home);
    matcher_bytes = recognizer.MemoryBytes();
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["recognizer_MB"] = static_cast<double>(matcher_bytes) / (1 << 20);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

BENCHMARK(BM_RecognizerConstruction)->Arg(32764)->Arg(45000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw::recognition

BENCHMARK_MAIN();
