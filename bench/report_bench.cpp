// The four reports through the late-bound surface, as an automation client
// calls them, on generated ACT! databases of 2,000 contacts with N sales,
// N notes/history items and N activities each, every contact reported
// ("link"). For each run: the time, the peak of memory the run allocated
// above what was in use before it (peak_alloc_MB), the calls that reached
// Excel or Word (host_calls) and the rows or records reported.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <new>

#include "automation/apartment.h"
#include "automation/dispatch.h"
#include "automation/registry.h"
#include "automation/scripted_ui.h"
#include "component_globals.h"
#include "platform/act/large_database.h"
#include "platform/excel/application.h"
#include "platform/excel/worksheet.h"
#include "platform/stand_ins.h"
#include "platform/word/word_application.h"
#include "platform/word/word_document.h"
#include "platform/word/word_table.h"
#include "reports/forwarding_object.h"
#include "system/component_folder.h"

extern "C" void TagwrightRegisterServer();

namespace {

// Every allocation of the program is counted, so a run's peak is known.
std::atomic<int64_t> allocated{0};
std::atomic<int64_t> peak{0};

void Count(void* block) {
  const auto now = allocated.fetch_add(static_cast<int64_t>(malloc_usable_size(block))) +
                   static_cast<int64_t>(malloc_usable_size(block));
  int64_t seen = peak.load();
  while (now > seen && !peak.compare_exchange_weak(seen, now)) {
  }
}

}  // namespace

void* operator new(size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  Count(block);
  return block;
}
// The replaced operator new allocates with malloc, so free is its match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept {
  if (block == nullptr) return;
  allocated.fetch_sub(static_cast<int64_t>(malloc_usable_size(block)));
  std::free(block);
}
void operator delete(void* block, size_t) noexcept { operator delete(block); }

namespace {

using tw::automation::Call;
using tw::automation::ObjectRef;
using tw::automation::Variant;
namespace fs = std::filesystem;

const fs::path& Home() {
  static const fs::path home = [] {
    fs::path folder = fs::temp_directory_path() / ("tagwright-report-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(fs::temp_directory_path() / ("tagwright-report-bench-" + std::to_string(::getpid())), ignored);
    });
    return folder;
  }();
  return home;
}

// The database with `records` of each kind, made once per process.
const fs::path& Database(int32_t records) {
  static std::map<int32_t, fs::path> made;
  auto [it, fresh] = made.try_emplace(records, Home() / ("Large" + std::to_string(records) + ".dbf"));
  if (fresh) {
    tw::platform::act::LargeDatabaseShape shape;
    shape.sales = shape.notes = shape.activities = records;
    tw::platform::act::CreateLargeDatabase(it->second, shape);
  }
  return it->second;
}

ObjectRef ActionObject() {
  static const ObjectRef action = [] {
    tw::platform::RegisterStandIns(tw::platform::StandInSettings{Home(), false});
    // A database name known on the thread: the action object reads no list.
    tw::Globals().gDbName = "report bench";
    tw::system::SetComponentFolder(Home());
    TagwrightRegisterServer();
    tw::automation::Apartment::Current().SetUserInterface(std::make_shared<tw::automation::ScriptedUserInterface>());
    return tw::automation::CreateObject("Orvello.SmartTagActionMeridel");
  }();
  return action;
}

enum class Host { kExcel, kWord };

// Calls `method` by name with the common parameter list and `host` as oex.
void RunReport(benchmark::State& state, const char* method, Host host) {
  const auto records = static_cast<int32_t>(state.range(0));
  const ObjectRef action = ActionObject();
  const fs::path& database = Database(records);
  tw::Globals().gStartDate = "ALL";
  int64_t host_calls = 0;
  int64_t peak_bytes = 0;
  int64_t rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto hooks = std::make_shared<tw::testing::ForwardingHooks>();
    std::shared_ptr<tw::platform::excel::Application> excel;
    std::shared_ptr<tw::platform::word::Application> word;
    ObjectRef application;
    if (host == Host::kExcel) {
      excel = tw::platform::excel::Application::Create(Home());
      excel->AddWorkbook();
      application = excel;
    } else {
      word = tw::platform::word::Application::Create();
      word->AddDocument();
      application = word;
    }
    Variant verb(int32_t{0}), application_name(""), oex(tw::testing::ForwardingObject::Wrap(application, hooks)),
        properties, text("link"), xml(""), db_name(database.string());
    tw::automation::Arguments arguments;
    arguments.Ref(verb).Ref(application_name).Ref(oex).Ref(properties).Ref(text).Ref(xml).Ref(db_name);
    const int64_t before = allocated.load();
    peak.store(before);
    state.ResumeTiming();

    Call(action, method, arguments);

    state.PauseTiming();
    peak_bytes = std::max(peak_bytes, peak.load() - before);
    host_calls = hooks->calls;
    if (excel) {
      const auto used = excel->active_sheet()->UsedRange();
      rows = used ? used->bottom - 2 : 0;
    } else {
      const auto& table = *word->active_document()->tables().front();
      rows = 0;
      for (int32_t r = 2; r <= table.rows(); ++r) rows += table.cell(r, 1).empty() ? 0 : 1;
    }
    oex = Variant();
    excel.reset();
    word.reset();
    application.reset();
    tw::automation::Apartment::Current().transcript().Clear();
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["host_calls"] = static_cast<double>(host_calls);
  state.counters["peak_alloc_MB"] = static_cast<double>(peak_bytes) / (1024.0 * 1024.0);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["max_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_GetSalesdata(benchmark::State& state) { RunReport(state, "GetSalesdata", Host::kExcel); }
void BM_GetNotesHistorydata(benchmark::State& state) { RunReport(state, "GetNotesHistorydata", Host::kExcel); }
void BM_GetActivitydata(benchmark::State& state) { RunReport(state, "GetActivitydata", Host::kExcel); }
void BM_GetSalesdataWord(benchmark::State& state) { RunReport(state, "GetSalesdataWord", Host::kWord); }

#define REPORT_SIZES ->Arg(10'000)->Arg(50'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3)
BENCHMARK(BM_GetSalesdata) REPORT_SIZES;
BENCHMARK(BM_GetNotesHistorydata) REPORT_SIZES;
BENCHMARK(BM_GetActivitydata) REPORT_SIZES;
BENCHMARK(BM_GetSalesdataWord) REPORT_SIZES;

}  // namespace

BENCHMARK_MAIN();
