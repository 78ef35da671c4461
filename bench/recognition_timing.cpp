// The recognizer benchmark as a self-timing program, for systems where
// Google Benchmark is not at hand (the Windows build, run under Wine): the
// same corpus, term lists and cases as recognition_bench, timed with the
// steady clock, best of several rounds. Built on both systems so that the
// two tables come from one program.
//
// Usage: recognition_timing [ROUNDS]   (default 5)
// Prints one line per case: the case, the terms, the best time per text in
// microseconds, and the text bytes per second at that time.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "recognition/term_matcher.h"
#include "recognition_corpus.h"

namespace tw::recognition::bench {
namespace {

using Clock = std::chrono::steady_clock;

using Corpus = TextCorpus;

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// The best, over `rounds`, of the mean time per text of one pass over `texts`.
template <class Scan>
double BestSecondsPerText(const std::vector<const std::string*>& texts, int rounds, Scan scan) {
  double best = 1e300;
  size_t hits = 0;
  for (int round = 0; round < rounds; ++round) {
    const Clock::time_point start = Clock::now();
    for (const std::string* text : texts) hits += scan(*text).size();
    best = std::min(best, Seconds(Clock::now() - start) / static_cast<double>(texts.size()));
  }
  if (hits == SIZE_MAX) std::puts("");  // keeps the scans from being optimized away
  return best;
}

void PrintRow(const char* name, size_t rows, double seconds, size_t text_bytes) {
  std::printf("%-28s %7zu %12.2f %10.1f MB/s\n", name, rows, seconds * 1e6,
              text_bytes == 0 ? 0.0 : static_cast<double>(text_bytes) / seconds / 1e6);
}

bool SameAsByteLoop(const TermMatcher& matcher, const Corpus& corpus, const std::string& text) {
  if (matcher.FindAll(text) == ByteLoopRecognize(text, corpus.terms)) return true;
  std::fprintf(stderr, "recognition_timing: the matcher's hits differ from the byte loop's\n");
  return false;
}

int Run(int rounds) {
  std::printf("%-28s %7s %12s %15s\n", "case", "terms", "us per text", "throughput");
  bool same = true;
  for (const size_t rows : {size_t{1000}, size_t{10000}, size_t{32764}}) {
    const Corpus corpus(rows);
    // The build: the matcher makes its automaton on its first text.
    double build = 1e300;
    for (int round = 0; round < rounds; ++round) {
      const Clock::time_point start = Clock::now();
      const TermMatcher matcher(corpus.terms, 0);
      matcher.FindAll("x");
      build = std::min(build, Seconds(Clock::now() - start));
    }
    PrintRow("build", rows, build, 0);

    const TermMatcher matcher(corpus.terms, 0);
    const TermMatcher direct(corpus.terms, SIZE_MAX);
    same = same && SameAsByteLoop(matcher, corpus, corpus.paragraphs[0]) &&
           SameAsByteLoop(direct, corpus, corpus.paragraphs[0]) &&
           SameAsByteLoop(matcher, corpus, corpus.documents[0]);
    std::vector<const std::string*> paragraphs, documents;
    for (const std::string& text : corpus.paragraphs) paragraphs.push_back(&text);
    for (const std::string& text : corpus.documents) documents.push_back(&text);
    auto by_automaton = [&](const std::string& text) { return matcher.FindAll(text); };
    auto directly = [&](const std::string& text) { return direct.FindAll(text); };
    PrintRow("paragraph_1kb", rows, BestSecondsPerText(paragraphs, rounds, by_automaton), kParagraphBytes);
    PrintRow("paragraph_1kb_direct", rows, BestSecondsPerText(paragraphs, rounds, directly), kParagraphBytes);
    PrintRow("document_32kb", rows, BestSecondsPerText(documents, rounds, by_automaton), kDocumentBytes);
    PrintRow("text_1mb", rows, BestSecondsPerText({&corpus.megabyte}, rounds, by_automaton),
             corpus.megabyte.size());
  }
  return same ? 0 : 1;
}

}  // namespace
}  // namespace tw::recognition::bench

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  return tw::recognition::bench::Run(rounds);
}
