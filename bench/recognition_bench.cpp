// Term recognition: the production matcher against the original per-term
// search loop (as the component once ran it on UTF-16 text, and as a byte
// loop a user would write today) and against Hyperscan's literal matcher.
// Texts: fresh 1 KB paragraphs (a different one each iteration, as Office
// hands them over), fresh 32 KB documents, and one 1 MB text. Lists of
// 1,000, 10,000 and 32,764 account references. Every benchmark checks its
// output against the byte loop's once, before it is timed.
//
// Compare rows of one run only: the machine is shared, and absolute times
// move with the load while ratios hold.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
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

enum class TextKind { kParagraph, kDocument, kMegabyte };

struct Corpus : TextCorpus {
  using TextCorpus::TextCorpus;

  // Paragraphs and documents rotate, so that iterations do not replay one
  // text, and one path through the automaton, over and over.
  const std::string& Text(TextKind kind, size_t iteration) const {
    switch (kind) {
      case TextKind::kParagraph:
        return paragraphs[iteration % paragraphs.size()];
      case TextKind::kDocument:
        return documents[iteration % documents.size()];
      case TextKind::kMegabyte:
        break;
    }
    return megabyte;
  }
  size_t TextCount(TextKind kind) const {
    return kind == TextKind::kParagraph ? paragraphs.size()
           : kind == TextKind::kDocument ? documents.size()
                                         : 1;
  }
};

const Corpus& SharedCorpus(size_t rows) {
  static std::map<size_t, std::unique_ptr<Corpus>> corpora;
  auto& corpus = corpora[rows];
  if (!corpus) corpus = std::make_unique<Corpus>(rows);
  return *corpus;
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

// Every occurrence as (start, end) byte offsets, each once: what a scan
// must report, whichever way it reports it.
using Spans = std::set<std::pair<uint64_t, uint64_t>>;

Spans SpansOf(std::string_view text, const std::vector<std::string>& terms) {
  Spans spans;
  for (size_t slot = 1; slot < terms.size(); ++slot) {
    const std::string_view term = terms[slot];
    if (term.empty()) continue;
    for (size_t at = text.find(term); at != std::string_view::npos; at = text.find(term, at + 1))
      spans.emplace(at, at + term.size());
  }
  return spans;
}

void Check(benchmark::State& state, bool same) {
  if (!same) state.SkipWithError("output differs from the byte loop's");
}

// `hits` is the total over all iterations; the counter shows it per text.
void SetThroughput(benchmark::State& state, size_t bytes_per_iteration, size_t hits) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes_per_iteration));
  state.counters["hits"] =
      benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}

size_t Rows(const benchmark::State& state) { return static_cast<size_t>(state.range(0)); }

void BM_MatcherBuild(benchmark::State& state) {
  const std::vector<std::string> terms = MakeTermTable(Rows(state));
  size_t memory = 0;
  for (auto _ : state) {
    // The whole build: the matcher makes its automaton on the first text
    // that passes its budget of 0.
    const TermMatcher matcher(terms, 0);
    benchmark::DoNotOptimize(matcher.FindAll("x"));
    memory = matcher.MemoryBytes();
    benchmark::DoNotOptimize(memory);
  }
  state.counters["matcher_bytes"] = static_cast<double>(memory);
  state.counters["peak_rss_bytes"] = static_cast<double>(PeakRssBytes());
}

// The original loop: ordinal search over UTF-16 text, a character at a time.
void BM_LiteralUtf16(benchmark::State& state, TextKind kind) {
  const Corpus& corpus = SharedCorpus(Rows(state));
  std::vector<std::u16string> wide_terms;
  for (const std::string& term : corpus.terms) wide_terms.push_back(automation::Utf8ToUtf16(term));
  std::vector<std::u16string> wide_texts;
  for (size_t i = 0; i < corpus.TextCount(kind); ++i)
    wide_texts.push_back(automation::Utf8ToUtf16(corpus.Text(kind, i)));
  Check(state, reference::LiteralRecognize(wide_texts[0], wide_terms) ==
                   ByteLoopRecognize(corpus.Text(kind, 0), corpus.terms));
  size_t iteration = 0;
  size_t hits = 0;
  for (auto _ : state) {
    const auto found = reference::LiteralRecognize(wide_texts[iteration++ % wide_texts.size()], wide_terms);
    hits += found.size();
    benchmark::DoNotOptimize(found.data());
  }
  SetThroughput(state, corpus.Text(kind, 0).size(), hits);
}

// The anchor: the per-term loop as one would write it on bytes today.
void BM_LiteralBytes(benchmark::State& state, TextKind kind) {
  const Corpus& corpus = SharedCorpus(Rows(state));
  size_t iteration = 0;
  size_t hits = 0;
  for (auto _ : state) {
    const auto found = ByteLoopRecognize(corpus.Text(kind, iteration++), corpus.terms);
    hits += found.size();
    benchmark::DoNotOptimize(found.data());
  }
  SetThroughput(state, corpus.Text(kind, 0).size(), hits);
}

const TermMatcher& SharedMatcher(size_t rows) {
  static std::map<size_t, std::unique_ptr<TermMatcher>> matchers;
  auto& matcher = matchers[rows];
  // A recognizer that lives for a session has long spent its direct-scan
  // budget: these matchers scan by automaton from the start.
  if (!matcher) matcher = std::make_unique<TermMatcher>(SharedCorpus(rows).terms, 0);
  return *matcher;
}

// A matcher that never builds its automaton: what the first texts of a
// fresh recognizer cost, and the figure its direct-scan budget rests on.
const TermMatcher& DirectMatcher(size_t rows) {
  static std::map<size_t, std::unique_ptr<TermMatcher>> matchers;
  auto& matcher = matchers[rows];
  if (!matcher) matcher = std::make_unique<TermMatcher>(SharedCorpus(rows).terms, SIZE_MAX);
  return *matcher;
}

void BM_TermMatcherImpl(benchmark::State& state, TextKind kind, const TermMatcher& matcher) {
  const Corpus& corpus = SharedCorpus(Rows(state));
  Check(state, matcher.FindAll(corpus.Text(kind, 0)) == ByteLoopRecognize(corpus.Text(kind, 0), corpus.terms));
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

void BM_TermMatcher(benchmark::State& state, TextKind kind) {
  BM_TermMatcherImpl(state, kind, SharedMatcher(Rows(state)));
}

void BM_TermMatcherDirect(benchmark::State& state, TextKind kind) {
  BM_TermMatcherImpl(state, kind, DirectMatcher(Rows(state)));
}

struct SharedAutomaton {
  std::vector<std::string_view> patterns;
  std::unique_ptr<TermAutomaton> automaton;
};

const SharedAutomaton& AutomatonFor(size_t rows) {
  static std::map<size_t, SharedAutomaton> automata;
  SharedAutomaton& shared = automata[rows];
  if (!shared.automaton) {
    shared.patterns = SortedDistinctTerms(SharedCorpus(rows).terms);
    shared.automaton = std::make_unique<TermAutomaton>(shared.patterns);
  }
  return shared;
}

// kStartsPortable: the start filter's portable kernel, what a processor
// without AVX2 runs.
enum class ScanWay { kChosen, kAutomaton, kStarts, kStartsPortable };

void RunScan(const TermAutomaton& automaton, ScanWay way, std::string_view text,
             std::vector<PatternEnd>& ends) {
  switch (way) {
    case ScanWay::kChosen:
      return automaton.Scan(text, ends);
    case ScanWay::kAutomaton:
      return automaton.ScanByAutomaton(text, ends);
    case ScanWay::kStarts:
      return automaton.ScanByStarts(text, ends);
    case ScanWay::kStartsPortable:
      return automaton.ScanByStarts(text, ends, TermStartFilter::Kernel::kPortable);
  }
}

// The bare scan: every occurrence, unordered and with byte offsets, which
// is what Hyperscan reports.
void BM_Scan(benchmark::State& state, TextKind kind, ScanWay way) {
  const Corpus& corpus = SharedCorpus(Rows(state));
  const SharedAutomaton& shared = AutomatonFor(Rows(state));
  std::vector<PatternEnd> ends;
  RunScan(*shared.automaton, way, corpus.Text(kind, 0), ends);
  Spans spans;
  for (const PatternEnd& end : ends) spans.emplace(end.end - shared.patterns[end.pattern].size(), end.end);
  Check(state, spans == SpansOf(corpus.Text(kind, 0), corpus.terms));
  size_t iteration = 0;
  size_t hits = 0;
  for (auto _ : state) {
    ends.clear();
    RunScan(*shared.automaton, way, corpus.Text(kind, iteration++), ends);
    hits += ends.size();
    benchmark::DoNotOptimize(ends.data());
  }
  SetThroughput(state, corpus.Text(kind, 0).size(), hits);
  state.counters["automaton_bytes"] = static_cast<double>(shared.automaton->MemoryBytes());
}

// The scan with other room for full transition rows (KiB in the second
// argument): the trade between build time, memory and scan speed.
void BM_ScanByRowBudget(benchmark::State& state, TextKind kind) {
  const Corpus& corpus = SharedCorpus(Rows(state));
  const auto patterns = SortedDistinctTerms(corpus.terms);
  const auto started = std::chrono::steady_clock::now();
  const TermAutomaton automaton(patterns, static_cast<size_t>(state.range(1)) * 1024);
  const std::chrono::duration<double, std::milli> build = std::chrono::steady_clock::now() - started;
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
    hs_scan(database, text.data(), static_cast<unsigned>(text.size()), 0, scratch, on_match, &count);
    return count;
  }

  // With HS_FLAG_SOM_LEFTMOST the starts are exact.
  Spans Matches(std::string_view text, const std::vector<std::string>& terms) const {
    struct Context {
      const std::vector<std::string>* terms;
      Spans spans;
    } context{&terms, {}};
    auto on_match = [](unsigned id, unsigned long long from, unsigned long long to, unsigned, void* data) {
      auto& c = *static_cast<Context*>(data);
      c.spans.emplace(from == 0 ? to - (*c.terms)[id].size() : from, to);
      return 0;
    };
    hs_scan(database, text.data(), static_cast<unsigned>(text.size()), 0, scratch, on_match, &context);
    return context.spans;
  }

  size_t DatabaseBytes() const {
    size_t size = 0;
    hs_database_size(database, &size);
    return size;
  }
};

// flags 0 reports end offsets, as the automaton's scan does; with
// HS_FLAG_SOM_LEFTMOST Hyperscan also tracks where each match starts, and
// caseless is how one would hand it the text without lower-casing it.
void BM_Hyperscan(benchmark::State& state, TextKind kind, unsigned flag) {
  const Corpus& corpus = SharedCorpus(Rows(state));
  static std::map<std::pair<size_t, unsigned>, std::unique_ptr<HyperscanMatcher>> matchers;
  auto& matcher = matchers[{Rows(state), flag}];
  if (!matcher) matcher = std::make_unique<HyperscanMatcher>(corpus.terms, flag);
  Check(state, matcher->Matches(corpus.Text(kind, 0), corpus.terms) == SpansOf(corpus.Text(kind, 0), corpus.terms));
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
  const std::vector<std::string> terms = MakeTermTable(Rows(state));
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

void ListSizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgName("terms")->Arg(1000)->Arg(10000)->Arg(32764);
}

// Build first, so that the peak resident size it reports is the matcher's
// and not that of the texts and Hyperscan databases of the other runs.
BENCHMARK(BM_MatcherBuild)
    ->ArgName("terms")
    ->Arg(32764)
    ->Arg(45000)
    ->Unit(benchmark::kMillisecond)
    ->Apply(WithMinimum);

#ifdef TAGWRIGHT_HAVE_HYPERSCAN
#define TAGWRIGHT_HYPERSCAN_RUNS(label, kind, unit, sizes)                                                 \
  BENCHMARK_CAPTURE(BM_Hyperscan, label, kind, 0u)->Apply(sizes)->Unit(unit)->Apply(WithMinimum);         \
  BENCHMARK_CAPTURE(BM_Hyperscan, label##_caseless_som, kind,                                             \
                    unsigned{HS_FLAG_CASELESS | HS_FLAG_SOM_LEFTMOST})                                    \
      ->Apply(sizes)                                                                                      \
      ->Unit(unit)                                                                                        \
      ->Apply(WithMinimum);
#else
#define TAGWRIGHT_HYPERSCAN_RUNS(label, kind, unit, sizes)
#endif

#define TAGWRIGHT_MATCHER_RUNS(label, kind, unit, sizes)                                                      \
  TAGWRIGHT_HYPERSCAN_RUNS(label, kind, unit, sizes)                                                          \
  BENCHMARK_CAPTURE(BM_Scan, label, kind, ScanWay::kChosen)->Apply(sizes)->Unit(unit)->Apply(WithMinimum);    \
  BENCHMARK_CAPTURE(BM_Scan, label##_by_starts, kind, ScanWay::kStarts)                                       \
      ->Apply(sizes)                                                                                          \
      ->Unit(unit)                                                                                            \
      ->Apply(WithMinimum);                                                                                   \
  BENCHMARK_CAPTURE(BM_Scan, label##_by_starts_portable, kind, ScanWay::kStartsPortable)                      \
      ->Apply(sizes)                                                                                          \
      ->Unit(unit)                                                                                            \
      ->Apply(WithMinimum);                                                                                   \
  BENCHMARK_CAPTURE(BM_Scan, label##_by_automaton, kind, ScanWay::kAutomaton)                                 \
      ->Apply(sizes)                                                                                          \
      ->Unit(unit)                                                                                            \
      ->Apply(WithMinimum);                                                                                   \
  BENCHMARK_CAPTURE(BM_TermMatcher, label, kind)->Apply(sizes)->Unit(unit)->Apply(WithMinimum);

void LargestList(benchmark::internal::Benchmark* benchmark) { benchmark->ArgName("terms")->Arg(32764); }

BENCHMARK_CAPTURE(BM_LiteralBytes, paragraph_1kb, TextKind::kParagraph)
    ->Apply(LargestList)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(WithMinimum);
BENCHMARK_CAPTURE(BM_LiteralUtf16, paragraph_1kb, TextKind::kParagraph)
    ->Apply(LargestList)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(WithMinimum);
TAGWRIGHT_MATCHER_RUNS(paragraph_1kb, TextKind::kParagraph, benchmark::kMicrosecond, ListSizes)
BENCHMARK_CAPTURE(BM_TermMatcherDirect, paragraph_1kb, TextKind::kParagraph)
    ->Apply(ListSizes)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(WithMinimum);

BENCHMARK_CAPTURE(BM_LiteralBytes, document_32kb, TextKind::kDocument)
    ->Apply(LargestList)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8)
    ->Apply(WithMinimum);
BENCHMARK_CAPTURE(BM_LiteralUtf16, document_32kb, TextKind::kDocument)
    ->Apply(LargestList)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Apply(WithMinimum);
TAGWRIGHT_MATCHER_RUNS(document_32kb, TextKind::kDocument, benchmark::kMicrosecond, LargestList)

// The search loops need seconds per megabyte: one iteration shows them.
BENCHMARK_CAPTURE(BM_LiteralBytes, text_1mb, TextKind::kMegabyte)
    ->Apply(LargestList)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_LiteralUtf16, text_1mb, TextKind::kMegabyte)
    ->Apply(LargestList)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
TAGWRIGHT_MATCHER_RUNS(text_1mb, TextKind::kMegabyte, benchmark::kMillisecond, ListSizes)

void RowBudgets(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgNames({"terms", "row_kib"});
  for (int64_t budget : {int64_t{128}, int64_t{3} << 10, int64_t{8} << 10, int64_t{32} << 10})
    benchmark->Args({32764, budget});
}
BENCHMARK_CAPTURE(BM_ScanByRowBudget, paragraph_1kb, TextKind::kParagraph)
    ->Apply(RowBudgets)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(WithMinimum);
BENCHMARK_CAPTURE(BM_ScanByRowBudget, text_1mb, TextKind::kMegabyte)
    ->Apply(RowBudgets)
    ->Unit(benchmark::kMillisecond)
    ->Apply(WithMinimum);

#ifdef TAGWRIGHT_HAVE_HYPERSCAN
BENCHMARK(BM_HyperscanBuild)->ArgName("terms")->Arg(32764)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

}  // namespace
}  // namespace tw::recognition::bench

BENCHMARK_MAIN();
