// Loading the account list is part of the recognizer's construction, whose
// whole budget is 150 ms; the list's share should stay well under 50 ms for
// 32,764 rows (the most the old 16-bit row counter allowed).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "recognition/list_files.h"

namespace {

// A component folder with an account list of `rows` rows and a database
// list, removed when the benchmark ends.
class ListFolder {
 public:
  explicit ListFolder(int rows) {
    std::random_device entropy;
    do {
      path_ = std::filesystem::temp_directory_path() / ("tagwright-bench-" + std::to_string(entropy()));
    } while (!std::filesystem::create_directory(path_));
    std::filesystem::create_directory(path_ / "Lists");
    std::vector<tw::recognition::AccountRow> account_rows;
    for (int i = 0; i < rows; ++i) {
      account_rows.push_back(
          {"ACCT" + std::to_string(100000 + i), "Account Holder " + std::to_string(i) + " Ltd"});
    }
    tw::recognition::WriteListFile(tw::recognition::AccountListReadPath(path_), account_rows);
    tw::recognition::WriteListFile(tw::recognition::DatabaseListReadPath(path_), "C:\\Act\\Sales.dbf");
  }
  ~ListFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void BM_LoadAccountTerms(benchmark::State& state) {
  const ListFolder folder(static_cast<int>(state.range(0)));
  std::vector<std::string> terms;
  int32_t term_count = 0;
  for (auto _ : state) {
    tw::recognition::LoadAccountTerms(folder.path(), terms, term_count);
    benchmark::DoNotOptimize(terms.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadAccountTerms)->Arg(1'000)->Arg(32'764)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_LoadDatabaseName(benchmark::State& state) {
  const ListFolder folder(0);
  for (auto _ : state) benchmark::DoNotOptimize(tw::recognition::LoadDatabaseName(folder.path()));
}
BENCHMARK(BM_LoadDatabaseName)->Unit(benchmark::kMicrosecond);

void BM_WriteAccountList(benchmark::State& state) {
  const ListFolder folder(0);
  std::vector<tw::recognition::AccountRow> rows;
  for (int i = 0; i < state.range(0); ++i) rows.push_back({"ACCT" + std::to_string(i), "O'Neil & Sons"});
  for (auto _ : state)
    tw::recognition::WriteListFile(tw::recognition::AccountListWrittenPath(folder.path()), rows);
}
BENCHMARK(BM_WriteAccountList)->Arg(32'764)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
