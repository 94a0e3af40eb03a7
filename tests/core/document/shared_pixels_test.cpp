#include "core/document/shared_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <utility>
#include <vector>

#include "core/document/pixel_builder.h"

namespace zil {
namespace {

SharedPixels Counting(std::size_t size) {
  PixelBuilder pixels(size);
  for (std::size_t i = 0; i < size; ++i) pixels[i] = static_cast<std::uint8_t>(i * 3 + 1);
  return std::move(pixels).Freeze();
}

TEST(SharedPixelsTest, FreezingAndCopyingShareTheBytesTheBuilderWrote) {
  PixelBuilder builder(5);
  const std::uint8_t* written = builder.data();
  for (std::size_t i = 0; i < 5; ++i) builder[i] = static_cast<std::uint8_t>(10 + i);
  const std::uint64_t allocated = PixelBytesAllocated();

  const SharedPixels frozen = std::move(builder).Freeze();
  EXPECT_TRUE(builder.empty());
  EXPECT_EQ(frozen.data(), written);
  const SharedPixels copy = frozen;  // NOLINT(performance-unnecessary-copy-initialization)
  SharedPixels moved = copy;
  SharedPixels assigned;
  assigned = moved;
  EXPECT_EQ(PixelBytesAllocated(), allocated);
  EXPECT_TRUE(assigned.SharesBytesWith(frozen));
  EXPECT_EQ(frozen.UseCount(), 4u);
  EXPECT_EQ(std::vector<std::uint8_t>(assigned.begin(), assigned.end()),
            (std::vector<std::uint8_t>{10, 11, 12, 13, 14}));
  EXPECT_EQ(assigned[4], 14);

  moved.clear();
  EXPECT_TRUE(moved.empty());
  EXPECT_EQ(moved.data(), nullptr);
  EXPECT_EQ(frozen.UseCount(), 3u);
}

TEST(SharedPixelsTest, EqualityComparesBytes) {
  const SharedPixels a = Counting(6);
  const SharedPixels same = Counting(6);
  PixelBuilder edited(a);
  edited[5] = 0;
  const SharedPixels other = std::move(edited).Freeze();

  EXPECT_FALSE(a.SharesBytesWith(same));
  EXPECT_EQ(a, same);
  EXPECT_NE(a, other);
  EXPECT_EQ(a[5], 16);  // the copy that was edited is a block of its own
  EXPECT_NE(a, Counting(5));
  EXPECT_EQ(SharedPixels(), PixelBuilder(0).Freeze());
  EXPECT_EQ(PixelBuilder(3, 7).Freeze(), PixelBuilder(std::vector<std::uint8_t>{7, 7, 7}).Freeze());
}

// An identity names one block for good: copies share it, other bytes never get it, even
// bytes that come to lie where freed ones lay.
TEST(SharedPixelsTest, IdentityNamesTheBlockNotItsAddress) {
  EXPECT_EQ(SharedPixels().Identity(), 0u);
  SharedPixels first = Counting(64);
  const SharedPixels copy = first;  // NOLINT(performance-unnecessary-copy-initialization)
  EXPECT_NE(first.Identity(), 0u);
  EXPECT_EQ(copy.Identity(), first.Identity());
  std::vector<std::uint64_t> seen{first.Identity()};
  for (int i = 0; i < 100; ++i) {
    const SharedPixels other = Counting(64);  // often where the one before was
    EXPECT_EQ(std::count(seen.begin(), seen.end(), other.Identity()), 0) << i;
    seen.push_back(other.Identity());
  }
}

// The counters see allocations only; the last handle gives the bytes back, whichever
// holder that is.
TEST(SharedPixelsTest, BytesAreCountedOnceAndFreedWithTheirLastHandle) {
  const std::uint64_t allocated = PixelBytesAllocated();
  const std::uint64_t inUse = PixelBytesInUse();
  std::vector<SharedPixels> holders;
  {
    SharedPixels pixels = Counting(1000);
    EXPECT_EQ(PixelBytesAllocated(), allocated + 1000);
    for (int i = 0; i < 3; ++i) holders.push_back(pixels);
  }
  EXPECT_EQ(PixelBytesInUse(), inUse + 1000);
  holders.erase(holders.begin(), holders.begin() + 2);
  EXPECT_EQ(PixelBytesInUse(), inUse + 1000);
  holders.clear();
  EXPECT_EQ(PixelBytesInUse(), inUse);
  EXPECT_EQ(PixelBytesAllocated(), allocated + 1000);

  { PixelBuilder unfrozen(64); }  // a builder dropped before freezing frees its bytes too
  EXPECT_EQ(PixelBytesInUse(), inUse);
  EXPECT_EQ(PixelBuilder(0).data(), nullptr);  // an empty picture takes no block
  EXPECT_EQ(PixelBytesAllocated(), allocated + 1064);
}

// Handles to the same bytes copied and dropped on several threads at once, as a snapshot
// written in the background does while the editor goes on: the count ends where it began
// and the bytes stay readable throughout (the sanitizer build checks the frees).
TEST(SharedPixelsTest, HandlesMayBeCopiedAndDroppedOnManyThreads) {
  const SharedPixels pixels = Counting(256);
  std::vector<std::thread> threads;
  std::vector<unsigned> sums(4, 0);
  for (std::size_t t = 0; t < sums.size(); ++t) {
    threads.emplace_back([&pixels, &sum = sums[t]] {
      for (int round = 0; round < 2000; ++round) {
        const SharedPixels copy = pixels;
        sum += copy[static_cast<std::size_t>(round) % copy.size()];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(pixels.UseCount(), 1u);
  for (unsigned sum : sums) EXPECT_EQ(sum, sums[0]);
}

}  // namespace
}  // namespace zil
