// Term recognition: the production matcher against the original per-term
// search loop and against Hyperscan's literal matcher, on a 1 KB paragraph
// (a different one each iteration), a 32 KB document and a 1 MB text, with
// a 32,764-term account list. Also the matcher's build time and memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "automation/unicode.h"
#include "recognition/literal_reference.h"
#include "recognition/term_automaton.h"
#include "recognition/term_matcher.h"
#include "recognition_corpus.h"

#ifdef TAGWRIGHT_HAVE_HYPERSCAN
#include <hs/hs.h>
#endif

namespace tw::recognition::bench {
namespace {

constexpr size_t kListRows = 32764;
constexpr size_t kParagraphBytes = 1024;
constexpr size_t kParagraphCount = 512;

enum class TextKind { kParagraph, kDocument, kMegabyte };

struct Corpus {
  std::vector<std::string> terms = MakeTermTable(kListRows);
  std::vector<std::string> paragraphs;
  std::string document;
  std::string megabyte;

  Corpus() {
    std::mt19937_64 random(kCorpusSeed + 1);
    for (size_t i = 0; i < kParagraphCount; ++i)
      paragraphs.push_back(MakeText(kParagraphBytes, terms, random));
    document = MakeText(32 * 1024, terms, random);
    megabyte = MakeText(1024 * 1024, terms, random);
  }

  // Paragraphs rotate, so that iterations do not replay one text, and one
  // path through the automaton, over and over.
  const std::string& Text(TextKind kind, size_t iteration) const {
    switch (kind) {
      case TextKind::kParagraph:
        return paragraphs[iteration % paragraphs.size()];
      case TextKind::kDocument:
        return document;
      case TextKind::kMegabyte:
        break;
    }
    return megabyte;
  }
};

const Corpus& SharedCorpus() {
  static const Corpus corpus;
  return corpus;
}

int64_t PeakRssBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<int64_t>(usage.ru_maxrss) * 1024;
}

std::vector<std::string_view> SortedDistinctTerms(const std::vector<std::string>& terms) {
  std::vector<std::string_view> sorted(terms.begin() + 1, terms.end());
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  std::erase(sorted, std::string_view{});
  return sorted;
}

// `hits` is the total over all iterations; the counter shows it per text.
void SetThroughput(benchmark::State& state, size_t bytes_per_iteration, size_t hits) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes_per_iteration));
  state.counters["hits"] =
      benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}

void BM_MatcherBuild(benchmark::State& state) {
  const std::vector<std::string> terms = MakeTermTable(static_cast<size_t>(state.range(0)));
  size_t memory = 0;
  for (auto _ : state) {
    const TermMatcher matcher(terms);
    memory = matcher.MemoryBytes();
    benchmark::DoNotOptimize(memory);
  }
  state.counters["matcher_bytes"] = static_cast<double>(memory);
  state.counters["peak_rss_bytes"] = static_cast<double>(PeakRssBytes());
}

void BM_Literal(benchmark::State& state, TextKind kind) {
  const Corpus& corpus = SharedCorpus();
  std::vector<std::u16string> wide_terms;
  for (const std::string& term : corpus.terms) wide_terms.push_back(automation::Utf8ToUtf16(term));
  std::vector<std::u16string> wide_texts;
  const size_t text_count = kind == TextKind::kParagraph ? kParagraphCount : 1;
  for (size_t i = 0; i < text_count; ++i)
    wide_texts.push_back(automation::Utf8ToUtf16(corpus.Text(kind, i)));
  size_t iteration = 0;
  size_t hits = 0;
  for (auto _ : state) {
    const auto found =
        reference::LiteralRecognize(wide_texts[iteration++ % text_count], wide_terms);
    hits += found.size();
    benchmark::DoNotOptimize(found.data());
  }
  SetThroughput(state, corpus.Text(kind, 0).size(), hits);
}

void BM_TermMatcher(benchmark::State& state, TextKind kind) {
  const Corpus& corpus = SharedCorpus();
  static const TermMatcher matcher(corpus.terms);
  size_t iteration = 0;
  size_t hits = 0;
  for (auto _ : state) {
    const auto found = matcher.FindAll(corpus.Text(kind, iteration++));
    hits += found.size();
    benchmark::DoNotOptimize(found.data());
  }
  SetThroughput(state, corpus.Text(kind, 0).size(), hits);
  state.counters["matcher_bytes"] = static_cast<double>(matcher.MemoryBytes());
}

// The bare scan: every occurrence, unordered and with byte offsets, which
// is what Hyperscan reports.
void BM_AutomatonScan(benchmark::State& state, TextKind kind) {
  const Corpus& corpus = SharedCorpus();
  static const TermAutomaton automaton(SortedDistinctTerms(corpus.terms));
  std::vector<PatternEnd> ends;
  size_t iteration = 0;
  size_t hits = 0;
  for (auto _ : state) {
    ends.clear();
    automaton.Scan(corpus.Text(kind, iteration++), ends);
    hits += ends.size();
    benchmark::DoNotOptimize(ends.data());
  }
  SetThroughput(state, corpus.Text(kind, 0).size(), hits);
  state.counters["nodes"] = static_cast<double>(automaton.node_count());
  state.counters["dense_nodes"] = static_cast<double>(automaton.dense_node_count());
}

// The same scan with other room for full transition rows (KiB in the
// argument): the trade between build time, memory and scan speed.
void BM_ScanByRowBudget(benchmark::State& state, TextKind kind) {
  const Corpus& corpus = SharedCorpus();
  const auto patterns = SortedDistinctTerms(corpus.terms);
  const auto started = std::chrono::steady_clock::now();
  const TermAutomaton automaton(patterns, static_cast<size_t>(state.range(0)) * 1024);
  const std::chrono::duration<double, std::milli> build =
      std::chrono::steady_clock::now() - started;
  std::vector<PatternEnd> ends;
  size_t iteration = 0;
  size_t hits = 0;
  for (auto _ : state) {
    ends.clear();
    automaton.Scan(corpus.Text(kind, iteration++), ends);
    hits += ends.size();
    benchmark::DoNotOptimize(ends.data());
  }
  SetThroughput(state, corpus.Text(kind, 0).size(), hits);
  state.counters["dense_nodes"] = static_cast<double>(automaton.dense_node_count());
  state.counters["automaton_bytes"] = static_cast<double>(automaton.MemoryBytes());
  state.counters["build_ms"] = build.count();
}

#ifdef TAGWRIGHT_HAVE_HYPERSCAN
struct HyperscanMatcher {
  hs_database_t* database = nullptr;
  hs_scratch_t* scratch = nullptr;

  HyperscanMatcher(const std::vector<std::string>& terms, unsigned flag) {
    std::vector<const char*> expressions;
    std::vector<size_t> lengths;
    std::vector<unsigned> flags;
    std::vector<unsigned> ids;
    for (size_t slot = 1; slot < terms.size(); ++slot) {
      if (terms[slot].empty()) continue;
      expressions.push_back(terms[slot].data());
      lengths.push_back(terms[slot].size());
      flags.push_back(flag);
      ids.push_back(static_cast<unsigned>(slot));
    }
    hs_compile_error_t* error = nullptr;
    if (hs_compile_lit_multi(expressions.data(), flags.data(), ids.data(), lengths.data(),
                             static_cast<unsigned>(expressions.size()), HS_MODE_BLOCK, nullptr,
                             &database, &error) != HS_SUCCESS) {
      const std::string message = error->message;
      hs_free_compile_error(error);
      throw std::runtime_error("hyperscan: " + message);
    }
    hs_alloc_scratch(database, &scratch);
  }
  ~HyperscanMatcher() {
    hs_free_scratch(scratch);
    hs_free_database(database);
  }

  size_t CountMatches(std::string_view text) const {
    size_t count = 0;
    auto on_match = [](unsigned, unsigned long long, unsigned long long, unsigned, void* context) {
      ++*static_cast<size_t*>(context);
      return 0;
    };
    hs_scan(database, text.data(), static_cast<unsigned>(text.size()), 0, scratch, on_match,
            &count);
    return count;
  }

  size_t DatabaseBytes() const {
    size_t size = 0;
    hs_database_size(database, &size);
    return size;
  }
};

// flags 0 reports end offsets, as the automaton's scan does; with
// HS_FLAG_SOM_LEFTMOST Hyperscan also tracks where each match starts.
void BM_Hyperscan(benchmark::State& state, TextKind kind, unsigned flag) {
  const Corpus& corpus = SharedCorpus();
  static std::unique_ptr<HyperscanMatcher> matchers[2];
  auto& matcher = matchers[flag == 0 ? 0 : 1];
  if (!matcher) matcher = std::make_unique<HyperscanMatcher>(corpus.terms, flag);
  size_t iteration = 0;
  size_t hits = 0;
  for (auto _ : state) {
    const size_t found = matcher->CountMatches(corpus.Text(kind, iteration++));
    hits += found;
    benchmark::DoNotOptimize(found);
  }
  SetThroughput(state, corpus.Text(kind, 0).size(), hits);
  state.counters["database_bytes"] = static_cast<double>(matcher->DatabaseBytes());
}

void BM_HyperscanBuild(benchmark::State& state) {
  const std::vector<std::string> terms = MakeTermTable(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    const HyperscanMatcher matcher(terms, 0);
    benchmark::DoNotOptimize(matcher.database);
  }
}
#endif

// Other programs share this machine, so repeated runs also report the run
// least disturbed: the "min" row's times are the fastest run's (its rate
// columns are minima too, so read the best throughput off its time).
void WithMinimum(benchmark::internal::Benchmark* benchmark) {
  benchmark->ComputeStatistics("min", [](const std::vector<double>& runs) {
    return *std::min_element(runs.begin(), runs.end());
  });
}

// Build first, so that the peak resident size it reports is the matcher's
// and not that of the texts and Hyperscan databases of the other runs.
BENCHMARK(BM_MatcherBuild)
    ->Arg(32764)
    ->Arg(45000)
    ->Unit(benchmark::kMillisecond)
    ->Apply(WithMinimum);

#ifdef TAGWRIGHT_HAVE_HYPERSCAN
#define TAGWRIGHT_HYPERSCAN_RUNS(label, kind, unit)                                  \
  BENCHMARK_CAPTURE(BM_Hyperscan, label, kind, 0u)->Unit(unit)->Apply(WithMinimum);  \
  BENCHMARK_CAPTURE(BM_Hyperscan, label##_som, kind, unsigned{HS_FLAG_SOM_LEFTMOST}) \
      ->Unit(unit)                                                                   \
      ->Apply(WithMinimum);
#else
#define TAGWRIGHT_HYPERSCAN_RUNS(label, kind, unit)
#endif

#define TAGWRIGHT_MATCHER_RUNS(label, kind, unit)                                   \
  TAGWRIGHT_HYPERSCAN_RUNS(label, kind, unit)                                       \
  BENCHMARK_CAPTURE(BM_AutomatonScan, label, kind)->Unit(unit)->Apply(WithMinimum); \
  BENCHMARK_CAPTURE(BM_TermMatcher, label, kind)->Unit(unit)->Apply(WithMinimum);

BENCHMARK_CAPTURE(BM_Literal, paragraph_1kb, TextKind::kParagraph)->Unit(benchmark::kMicrosecond);
TAGWRIGHT_MATCHER_RUNS(paragraph_1kb, TextKind::kParagraph, benchmark::kMicrosecond)

BENCHMARK_CAPTURE(BM_Literal, document_32kb, TextKind::kDocument)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
TAGWRIGHT_MATCHER_RUNS(document_32kb, TextKind::kDocument, benchmark::kMicrosecond)

// The search loop needs tens of seconds per megabyte: one iteration shows it.
BENCHMARK_CAPTURE(BM_Literal, text_1mb, TextKind::kMegabyte)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
TAGWRIGHT_MATCHER_RUNS(text_1mb, TextKind::kMegabyte, benchmark::kMillisecond)

BENCHMARK_CAPTURE(BM_ScanByRowBudget, paragraph_1kb, TextKind::kParagraph)
    ->Arg(128)
    ->Arg(3 << 10)
    ->Arg(8 << 10)
    ->Arg(32 << 10)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(WithMinimum);
BENCHMARK_CAPTURE(BM_ScanByRowBudget, text_1mb, TextKind::kMegabyte)
    ->Arg(128)
    ->Arg(3 << 10)
    ->Arg(8 << 10)
    ->Arg(32 << 10)
    ->Unit(benchmark::kMillisecond)
    ->Apply(WithMinimum);

#ifdef TAGWRIGHT_HAVE_HYPERSCAN
BENCHMARK(BM_HyperscanBuild)->Arg(32764)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

}  // namespace
}  // namespace tw::recognition::bench

BENCHMARK_MAIN();
