// The late-bound call path: a property get and a method call with three
// arguments through the member table, beside the same work as a direct C++
// call, in one run. Each row also reports the heap allocations per call.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "automation/dispatch.h"
#include "automation/member_table.h"

namespace {

std::atomic<int64_t> allocations{0};

}  // namespace

void* operator new(size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}
// The replaced operator new allocates with malloc, so free is its match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }

namespace {

using tw::automation::Arguments;
using tw::automation::CallArgs;
using tw::automation::MemberTable;
using tw::automation::ObjectRef;
using tw::automation::Variant;

// A worksheet-sized table of members, so the look-up is not of one name.
class Counter : public tw::automation::Automatable<Counter> {
 public:
  std::string_view TypeName() const override { return "Counter"; }

  int32_t Count() const { return count_; }
  int32_t Add(int32_t a, int32_t b, int32_t c) {
    count_ += a + b + c;
    return count_;
  }

  static const MemberTable<Counter>& Members() {
    static const MemberTable<Counter> table = [] {
      MemberTable<Counter> t;
      for (int i = 0; i < 40; ++i) {
        t.Property("Filler" + std::to_string(i), [](Counter&, const CallArgs&) { return Variant(); });
      }
      t.Property("Count", [](Counter& self, const CallArgs&) { return Variant(self.Count()); });
      t.Method("Add", {"First", "Second", "Third"}, [](Counter& self, const CallArgs& a) {
        return Variant(self.Add(a[0].ToLong(), a[1].ToLong(), a[2].ToLong()));
      });
      return t;
    }();
    return table;
  }

 private:
  int32_t count_ = 0;
};

void ReportAllocations(benchmark::State& state, int64_t before) {
  state.counters["allocations_per_call"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}

// The same work without the late-bound layer: the value still travels in a
// Variant, as the late-bound result does.
void BM_DirectPropertyGet(benchmark::State& state) {
  auto counter = std::make_shared<Counter>();
  Counter* direct = counter.get();
  benchmark::DoNotOptimize(direct);
  const int64_t before = allocations.load();
  for (auto _ : state) {
    Variant value(direct->Count());
    benchmark::DoNotOptimize(value);
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_DirectPropertyGet);

void BM_LateBoundPropertyGet(benchmark::State& state) {
  const ObjectRef counter = std::make_shared<Counter>();
  const int64_t before = allocations.load();
  for (auto _ : state) {
    Variant value = tw::automation::Call(counter, "count");
    benchmark::DoNotOptimize(value);
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_LateBoundPropertyGet);

void BM_DirectMethodThreeArguments(benchmark::State& state) {
  auto counter = std::make_shared<Counter>();
  Counter* direct = counter.get();
  benchmark::DoNotOptimize(direct);
  const int64_t before = allocations.load();
  for (auto _ : state) {
    Variant a(int32_t{1}), b(int32_t{2}), c(int32_t{3});
    Variant value(direct->Add(a.ToLong(), b.ToLong(), c.ToLong()));
    benchmark::DoNotOptimize(value);
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_DirectMethodThreeArguments);

// A call site that keeps its argument list, as a loop over cells does.
void BM_LateBoundMethodThreeArguments(benchmark::State& state) {
  const ObjectRef counter = std::make_shared<Counter>();
  Arguments arguments{Variant(int32_t{1}), Variant(int32_t{2}), Variant(int32_t{3})};
  const int64_t before = allocations.load();
  for (auto _ : state) {
    Variant value = tw::automation::Call(counter, "ADD", arguments);
    benchmark::DoNotOptimize(value);
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_LateBoundMethodThreeArguments);

// Visual Basic's form: the argument list built for each call.
void BM_LateBoundMethodThreeArgumentsListPerCall(benchmark::State& state) {
  const ObjectRef counter = std::make_shared<Counter>();
  const int64_t before = allocations.load();
  for (auto _ : state) {
    Variant value = tw::automation::Call(counter, "Add", {Variant(int32_t{1}), Variant(int32_t{2}), Variant(int32_t{3})});
    benchmark::DoNotOptimize(value);
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_LateBoundMethodThreeArgumentsListPerCall);

}  // namespace

BENCHMARK_MAIN();
