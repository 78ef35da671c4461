// Deterministic term tables and document text for the recognition
// benchmarks: account lists the size of real ones and English-like prose
// that mentions some of the accounts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "recognition/term_matcher.h"

namespace tw::recognition::bench {

inline constexpr uint64_t kCorpusSeed = 0x7a67'7772'6967'6874;

// The recognizer's table for `references` account rows: slot 0 unused, the
// two built-in words, then references of 4 to 20 characters. Nine in ten
// are random lower-case letters; the rest are company-like words
// ("northwind", "bluepeak ltd", "acme07"), repeats among them included.
inline std::vector<std::string> MakeTermTable(size_t references, uint64_t seed = kCorpusSeed) {
  static const char* const kMorphemes[] = {
      "north", "wind",  "bright", "star",  "tech",   "soft",  "data",  "med",  "ware",  "line",
      "point", "green", "field",  "gate",  "bridge", "stone", "river", "lake", "sun",   "moon",
      "glob",  "net",   "max",    "pro",   "core",   "smart", "cloud", "blue", "red",   "gold",
      "iron",  "ocean", "peak",   "vista", "nova",   "prime", "apex",  "acme", "delta", "orbit"};
  static const char* const kSuffixes[] = {"",      "",      "",   " ltd", " inc",
                                          " gmbh", " & co", "01", "07",   "24"};
  std::mt19937_64 random(seed);
  auto below = [&](size_t bound) { return static_cast<size_t>(random() % bound); };
  std::vector<std::string> terms = {"", "korvane", "link"};
  terms.reserve(references + 3);
  while (terms.size() < references + 3) {
    std::string term;
    if (below(10) == 0) {
      term = std::string(kMorphemes[below(std::size(kMorphemes))]) +
             kMorphemes[below(std::size(kMorphemes))] + kSuffixes[below(std::size(kSuffixes))];
      if (term.size() > 20) term.resize(20);
    } else {
      term.resize(4 + below(17));
      for (char& c : term) c = static_cast<char>('a' + below(26));
    }
    terms.push_back(std::move(term));
  }
  return terms;
}

// About `bytes` bytes of lower-cased prose (whole words), one account named
// every 40 words or so, drawn from `terms`.
inline std::string MakeText(size_t bytes, const std::vector<std::string>& terms,
                            std::mt19937_64& random) {
  static const char* const kWords[] = {
      "the",       "of",       "and",      "to",      "in",       "a",        "is",
      "that",      "for",      "it",       "as",      "was",      "with",     "be",
      "by",        "on",       "not",      "he",      "this",     "are",      "or",
      "his",       "from",     "at",       "which",   "but",      "have",     "an",
      "had",       "they",     "you",      "were",    "their",    "one",      "all",
      "we",        "can",      "her",      "has",     "there",    "been",     "if",
      "more",      "when",     "will",     "would",   "who",      "so",       "order",
      "invoice",   "customer", "account",  "meeting", "contract", "delivery", "quarter",
      "sales",     "report",   "please",   "regards", "attached", "schedule", "products",
      "shipment",  "pricing",  "discount", "payment", "overdue",  "thanks",   "following",
      "agreement", "renewal",  "office",   "manager", "project",  "support",  "review",
      "proposal",  "estimate", "quantity"};
  auto below = [&](size_t bound) { return static_cast<size_t>(random() % bound); };
  std::string text;
  text.reserve(bytes + 32);
  while (text.size() < bytes) {
    if (below(40) == 0) {
      text += terms[1 + below(terms.size() - 1)];
    } else {
      text += kWords[below(std::size(kWords))];
    }
    const size_t mark = below(20);
    text += mark == 0 ? ". " : mark == 1 ? ", " : " ";
  }
  text.resize(bytes);
  return text;
}

// The search loop on bytes: std::string_view::find per term, resuming past
// each match. The corpus is ASCII, so byte positions are the host's.
inline std::vector<TermHit> ByteLoopRecognize(std::string_view text, const std::vector<std::string>& terms) {
  std::vector<TermHit> hits;
  for (size_t slot = 1; slot < terms.size(); ++slot) {
    const std::string_view term = terms[slot];
    if (term.empty()) continue;
    for (size_t at = text.find(term); at != std::string_view::npos; at = text.find(term, at + term.size())) {
      hits.push_back(TermHit{static_cast<int32_t>(slot), static_cast<int32_t>(at + 1),
                             static_cast<int32_t>(term.size())});
    }
  }
  return hits;
}


inline constexpr size_t kParagraphBytes = 1024;
inline constexpr size_t kParagraphCount = 512;
inline constexpr size_t kDocumentBytes = 32 * 1024;
inline constexpr size_t kDocumentCount = 32;

// The texts every recognition benchmark scans, drawn in one order from one
// seed, so figures from different programs (and platforms) compare.
struct TextCorpus {
  std::vector<std::string> terms;
  std::vector<std::string> paragraphs;
  std::vector<std::string> documents;
  std::string megabyte;

  explicit TextCorpus(size_t rows) : terms(MakeTermTable(rows)) {
    std::mt19937_64 random(kCorpusSeed + 1);
    for (size_t i = 0; i < kParagraphCount; ++i) paragraphs.push_back(MakeText(kParagraphBytes, terms, random));
    for (size_t i = 0; i < kDocumentCount; ++i) documents.push_back(MakeText(kDocumentBytes, terms, random));
    megabyte = MakeText(1024 * 1024, terms, random);
  }
};

}  // namespace tw::recognition::bench
