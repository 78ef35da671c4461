/*
 * Tests the pool that hands out storage for rows, and that rows leave an array without being
 * copied. A pool starts on the heap and turns to shared blocks once its holdings pass a threshold;
 * the tests watch this through InBlock and blocks_held. Each piece is released with the byte count
 * it was allocated with, which is why the two are kept together.
 */
#include "automation/row_storage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "automation/variant.h"

namespace tw::automation {
namespace {

// In bytes: 400 and 500 make 900 and stay on the heap, while a further 400 would make 1300 and so
// comes from a block.
constexpr size_t kPoolFrom = 1000;

struct Made {
  void* storage;
  size_t bytes;
};

// Fills each piece with its own byte, so that two pieces sharing storage
// show up as a changed byte.
void Stamp(const Made& made, unsigned char mark) { std::memset(made.storage, mark, made.bytes); }
bool StillStamped(const Made& made, unsigned char mark) {
  const auto* bytes = static_cast<const unsigned char*>(made.storage);
  for (size_t i = 0; i < made.bytes; ++i) {
    if (bytes[i] != mark) return false;
  }
  return true;
}

TEST(RowStorage, SmallHoldingsStayOnTheHeapAndLargeOnesComeFromBlocks) {
  RowPool pool(kPoolFrom);
  Made below{pool.Allocate(400), 400};
  Made also_below{pool.Allocate(500), 500};
  EXPECT_FALSE(pool.InBlock(below.storage));
  EXPECT_FALSE(pool.InBlock(also_below.storage));
  EXPECT_EQ(pool.blocks_held(), 0u);

  // Past the threshold; rows larger than the pooled sizes never use blocks.
  Made pooled{pool.Allocate(400), 400};
  // One byte over the largest pooled size, so it goes to the heap although the threshold is
  // passed, and the block count stays at 1.
  Made too_large{pool.Allocate(RowPool::kLargestPooled + 1), RowPool::kLargestPooled + 1};
  EXPECT_TRUE(pool.InBlock(pooled.storage));
  EXPECT_FALSE(pool.InBlock(too_large.storage));
  EXPECT_EQ(pool.blocks_held(), 1u);

  // Each piece is its own storage, from whichever source.
  const std::vector<Made> all = {below, also_below, pooled, too_large};
  // Every piece is marked before the first is checked, so an overlap shows whichever of the two
  // was written later.
  for (size_t i = 0; i < all.size(); ++i) Stamp(all[i], static_cast<unsigned char>(i + 1));
  for (size_t i = 0; i < all.size(); ++i) EXPECT_TRUE(StillStamped(all[i], static_cast<unsigned char>(i + 1)));
  for (const Made& made : all) pool.Release(made.storage, made.bytes);
}

TEST(RowStorage, FreedSlotsAreReusedAndEmptyClassesGiveTheirBlocksBack) {
  RowPool pool(0);
  // More rows of two sizes than one block holds.
  std::vector<Made> rows;
  for (size_t i = 0; i < RowPool::kBlockBytes / 368 + 10; ++i) rows.push_back({pool.Allocate(368), 368});
  for (size_t i = 0; i < 100; ++i) rows.push_back({pool.Allocate(40), 40});
  // The 368-byte rows are at least ten too many for one block and take two. The 40-byte rows do
  // not share those and take a third.
  EXPECT_EQ(pool.blocks_held(), 3u);
  std::set<void*> distinct;
  for (const Made& made : rows) {
    EXPECT_TRUE(pool.InBlock(made.storage));
    distinct.insert(made.storage);
  }
  EXPECT_EQ(distinct.size(), rows.size());
  // The mark wraps round after 255, so rows 256 places apart carry the same one; the set of
  // addresses above covers those.
  for (size_t i = 0; i < rows.size(); ++i) Stamp(rows[i], static_cast<unsigned char>(i));
  for (size_t i = 0; i < rows.size(); ++i) ASSERT_TRUE(StillStamped(rows[i], static_cast<unsigned char>(i)));

  // A freed slot serves the next row of its size.
  pool.Release(rows[5].storage, 368);
  // The slot is in use again under the same address, so the loop below can release rows[5] like
  // the others.
  EXPECT_EQ(pool.Allocate(368), rows[5].storage);

  // Once a size holds nothing, its blocks go: one kept for reuse.
  for (const Made& made : rows) {
    if (made.bytes == 368) pool.Release(made.storage, made.bytes);
  }
  // One spare block from the 368-byte rows and the block still holding 40-byte rows.
  EXPECT_EQ(pool.blocks_held(), 2u);
  for (const Made& made : rows) {
    if (made.bytes == 40) pool.Release(made.storage, made.bytes);
  }
  // Both sizes are empty now, yet one spare is kept in total, not one for each size.
  EXPECT_EQ(pool.blocks_held(), 1u);
  Made again{pool.Allocate(368), 368};
  EXPECT_TRUE(pool.InBlock(again.storage));
  // The new row uses the spare block, so no further block is taken.
  EXPECT_EQ(pool.blocks_held(), 1u);
  pool.Release(again.storage, again.bytes);
}

TEST(RowStorage, RowsMadeOnOneThreadMayBeFreedOnAnother) {
  RowPool pool(0);
  std::vector<std::thread> makers;
  std::vector<std::vector<Made>> per_thread(4);
  for (size_t t = 0; t < per_thread.size(); ++t) {
    makers.emplace_back([&pool, &per_thread, t] {
      // Sizes run through 16, 32, 48 and 64 bytes. Each thread appends to its own inner vector,
      // and the outer one is not resized, so the lists need no lock.
      for (size_t i = 0; i < 2000; ++i) per_thread[t].push_back({pool.Allocate(16 * (1 + i % 4)), 16 * (1 + i % 4)});
    });
  }
  for (std::thread& maker : makers) maker.join();
  std::set<void*> distinct;
  for (const auto& rows : per_thread) {
    for (const Made& row : rows) distinct.insert(row.storage);
  }
  // Nothing has been released yet, so a repeated address would mean that two threads were given
  // the same storage.
  EXPECT_EQ(distinct.size(), 4u * 2000);
  std::thread freer([&] {
    for (const auto& rows : per_thread) {
      for (const Made& row : rows) pool.Release(row.storage, row.bytes);
    }
  });
  freer.join();
  EXPECT_EQ(pool.blocks_held(), 1u);
}

TEST(RowStorage, ArrayRowsMoveIntoOtherContainersWithoutCopying) {
  std::vector<VariantRow> rows(2);
  rows[1] = {Variant("held once"), Variant(2)};
  // Taken before the rows move into the array. Finding the same address after TakeRow shows that
  // the row's buffer itself was passed along.
  const Variant* cells = rows[1].data();
  SafeArray array = SafeArray::FromRows(std::move(rows), 2);
  VariantRow taken = array.TakeRow(1);
  EXPECT_EQ(taken.data(), cells);
  EXPECT_EQ(taken[0], Variant("held once"));
}

}  // namespace
}  // namespace tw::automation
