// The sales report to Word writes its table one cell at a time through
// late-bound calls: Cell(r, c).Range, Delete, InsertAfter. A report of
// 50,000 records must stay quick, so the table keeps its cells in a vector.
#include <benchmark/benchmark.h>

#include "automation/dispatch.h"
#include "platform/word/word_application.h"

namespace {

using tw::automation::Call;
using tw::automation::CallObject;
using tw::automation::ObjectRef;
using tw::automation::Variant;

void BM_WordReportCellByCell(benchmark::State& state) {
  const int32_t rows = static_cast<int32_t>(state.range(0));
  constexpr int32_t kColumns = 6;
  for (auto _ : state) {
    auto word = tw::platform::word::Application::Create();
    word->AddDocument("Sales report");
    ObjectRef application = word;
    ObjectRef range = CallObject(CallObject(application, "Selection"), "Range");
    ObjectRef tables = CallObject(CallObject(application, "ActiveDocument"), "Tables");
    ObjectRef table = CallObject(tables, "Add", {Variant(range), Variant(rows + 1), Variant(kColumns),
                                                 Variant(int32_t{1}), Variant(int32_t{0})});
    for (int32_t row = 1; row <= rows + 1; ++row) {
      for (int32_t column = 1; column <= kColumns; ++column) {
        ObjectRef cell = CallObject(CallObject(table, "Cell", {Variant(row), Variant(column)}), "Range");
        Call(cell, "Delete");
        Call(cell, "InsertAfter", {Variant("12/17/2026")});
      }
    }
    benchmark::DoNotOptimize(word);
  }
  state.SetItemsProcessed(state.iterations() * (rows + 1) * kColumns);
}
BENCHMARK(BM_WordReportCellByCell)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
