// The Excel stand-in's cell storage at report sizes: the worksheet reports
// hand 50,000+ rows of ~10 columns to Range.Value in one assignment, the
// product pick list inserts rows at row 18 one at a time above a filled
// sheet, and the sales update reads CurrentRegion around D19.
#include <benchmark/benchmark.h>

#include <memory>

#include "automation/apartment.h"
#include "automation/dispatch.h"
#include "platform/excel/application.h"
#include "platform/excel/worksheet.h"

namespace {

using tw::automation::Call;
using tw::automation::CallObject;
using tw::automation::MakeArray;
using tw::automation::ObjectRef;
using tw::automation::Put;
using tw::automation::SafeArray;
using tw::automation::Variant;

constexpr int32_t kColumns = 10;

Variant ReportBlock(int32_t rows) {
  SafeArray block(rows + 2, kColumns + 2, 0, 0);
  for (int32_t r = 1; r <= rows; ++r) {
    for (int32_t c = 1; c <= kColumns; ++c) {
      block.at(r, c) = c % 2 ? Variant("Company " + std::to_string(r)) : Variant(r * 1.5 + c);
    }
  }
  return MakeArray(std::move(block));
}

// The cells of a rows x (kColumns + 1) block as read back against the top
// left of the array written.
bool SameCells(const Variant& read, const Variant& written, int32_t rows) {
  const SafeArray& cells = read.ArrayValue();
  const SafeArray& source = written.ArrayValue();
  if (cells.rows() != rows || cells.columns() != kColumns + 1) return false;
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c <= kColumns; ++c) {
      if (!(cells.at(cells.lower_row() + r, cells.lower_column() + c) ==
            source.at(source.lower_row() + r, source.lower_column() + c))) {
        return false;
      }
    }
  }
  return true;
}

struct Sheet {
  std::shared_ptr<tw::platform::excel::Application> app = tw::platform::excel::Application::Create("/tmp");
  ObjectRef sheet;
  Sheet() {
    CallObject(CallObject(app, "Workbooks"), "Add");
    sheet = CallObject(app, "ActiveSheet");
  }
  ObjectRef Block(int32_t rows) {
    return CallObject(CallObject(sheet, "Range", {"A1:A2"}), "Resize", {rows, kColumns + 1});
  }
};

// Each iteration writes into a new, empty sheet, as a report does; every
// size runs the same number of iterations. The block is read back once and
// compared before timing starts.
void BM_ReportBlockWrite(benchmark::State& state) {
  auto rows = static_cast<int32_t>(state.range(0));
  Variant block = ReportBlock(rows);
  {
    Sheet sheet;
    Put(sheet.Block(rows), "Value", block);
    if (!SameCells(Call(sheet.Block(rows), "Value"), block, rows)) {
      state.SkipWithError("the block read back differs from the block written");
      return;
    }
    tw::automation::Apartment::Current().transcript().Clear();
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto sheet = std::make_unique<Sheet>();
    ObjectRef target = sheet->Block(rows);
    state.ResumeTiming();
    Put(target, "Value", block);
    state.PauseTiming();
    target.reset();
    sheet.reset();
    tw::automation::Apartment::Current().transcript().Clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * rows * (kColumns + 1));
}
BENCHMARK(BM_ReportBlockWrite)->Arg(50'000)->Arg(200'000)->Iterations(4)->Unit(benchmark::kMillisecond);

void BM_ReportBlockRead(benchmark::State& state) {
  auto rows = static_cast<int32_t>(state.range(0));
  Sheet sheet;
  Put(sheet.Block(rows), "Value", ReportBlock(rows));
  for (auto _ : state) benchmark::DoNotOptimize(Call(sheet.Block(rows), "Value"));
  state.SetItemsProcessed(state.iterations() * rows * (kColumns + 1));
}
BENCHMARK(BM_ReportBlockRead)->Arg(50'000)->Unit(benchmark::kMillisecond);

// One pick-list row: select row 18, insert with Shift -4121, write D18.
void BM_InsertRowAt18(benchmark::State& state) {
  auto rows = static_cast<int32_t>(state.range(0));
  Sheet sheet;
  Put(sheet.Block(rows), "Value", ReportBlock(rows));
  tw::automation::Arguments shift;
  shift.Named("Shift", Variant(-4121));
  for (auto _ : state) {
    Call(CallObject(sheet.sheet, "Rows", {"18:18"}), "Select");
    tw::automation::Arguments insert = shift;
    Call(CallObject(sheet.app, "Selection"), "Insert", insert);
    Put(CallObject(sheet.sheet, "Range", {"D18"}), "Value", Variant("Product"));
    tw::automation::Apartment::Current().transcript().Clear();
  }
}
BENCHMARK(BM_InsertRowAt18)->Arg(1'000)->Arg(50'000)->Unit(benchmark::kMicrosecond);

void BM_CurrentRegionRows(benchmark::State& state) {
  auto rows = static_cast<int32_t>(state.range(0));
  Sheet sheet;
  Put(sheet.Block(rows), "Value", ReportBlock(rows));
  for (auto _ : state) {
    auto region = CallObject(CallObject(sheet.sheet, "Range", {"D19"}), "CurrentRegion");
    benchmark::DoNotOptimize(Call(CallObject(region, "Rows"), "Count"));
  }
}
BENCHMARK(BM_CurrentRegionRows)->Arg(50'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
