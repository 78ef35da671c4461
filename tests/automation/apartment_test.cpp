// The apartment: one per thread, released when its thread ends, with the
// values other layers keep in it.
#include "automation/apartment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace tw::automation {
namespace {

// Reports its own release, and what Current() gives while it is released.
struct Probe {
  static inline std::atomic<int> released{0};
  static inline std::atomic<Apartment*> apartment_seen_at_release{nullptr};
  Apartment* owner = nullptr;
  ~Probe() {
    apartment_seen_at_release = &Apartment::Current();
    ++released;
  }
};

TEST(Apartment, EachThreadHasItsOwn) {
  Apartment* main_apartment = &Apartment::Current();
  EXPECT_EQ(&Apartment::Current(), main_apartment);
  Apartment* other = nullptr;
  std::thread([&] { other = &Apartment::Current(); }).join();
  EXPECT_NE(other, main_apartment);
}

TEST(Apartment, ValuesAreReleasedWhenTheThreadEndsWhileTheApartmentStillAnswers) {
  Probe::released = 0;
  Apartment* apartment = nullptr;
  std::thread([&] {
    apartment = &Apartment::Current();
    Probe& probe = Apartment::Current().Local<Probe>();
    probe.owner = apartment;
    EXPECT_EQ(&Apartment::Current().Local<Probe>(), &probe);  // one value per thread
  }).join();
  EXPECT_EQ(Probe::released, 1);
  // The value's destructor found its own apartment, not a new one.
  EXPECT_EQ(Probe::apartment_seen_at_release.load(), apartment);
}

TEST(Apartment, ManyShortThreadsReleaseEverything) {
  Probe::released = 0;
  constexpr int kThreads = 50;
  for (int i = 0; i < kThreads; ++i) {
    std::thread([] {
      Apartment::Current().Local<Probe>();
      Apartment::Current().transcript().Add("event").fields.emplace_back("text", Variant(std::string(100, 'x')));
    }).join();
  }
  EXPECT_EQ(Probe::released, kThreads);
}

}  // namespace
}  // namespace tw::automation
