#include "core/document/pixel_slab.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace zil {
namespace {

TEST(PixelSlabTest, EachPartIsPixelsOfItsOwnThatOutliveTheSlab) {
  const std::uint64_t inUse = PixelBytesInUse();
  std::vector<SharedPixels> parts;
  {
    PixelSlab slab(100);
    for (std::size_t i = 0; i < 100; ++i) slab.data()[i] = static_cast<std::uint8_t>(i);
    for (std::size_t offset = 0; offset < 100; offset += 10) parts.push_back(slab.Share(offset, 10));
  }
  std::set<std::uint64_t> identities;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const SharedPixels& part = parts[k];
    ASSERT_EQ(part.size(), 10u);
    EXPECT_EQ(part[0], 10 * k);
    EXPECT_EQ(part.UseCount(), 1u);
    identities.insert(part.Identity());
  }
  EXPECT_EQ(identities.size(), parts.size());
  EXPECT_EQ(PixelBytesInUse(), inUse + 100);

  const SharedPixels copy = parts[3];  // NOLINT(performance-unnecessary-copy-initialization)
  EXPECT_TRUE(copy.SharesBytesWith(parts[3]));
  EXPECT_FALSE(copy.SharesBytesWith(parts[4]));
  parts.clear();
  EXPECT_EQ(PixelBytesInUse(), inUse + 10);
  EXPECT_EQ(copy[9], 39);
}

// The parts of a slab of some MiB are dropped on several threads at once; the slab's
// memory goes back to the system with the last of them.
TEST(PixelSlabTest, ALargeSlabGoesWithItsLastPartOnAnyThread) {
  const std::uint64_t mapped = PixelSlabBytesMapped();
  constexpr std::size_t kParts = 4096;
  constexpr std::size_t kPartBytes = 2048;
  std::vector<std::vector<SharedPixels>> perThread(4);
  {
    PixelSlab slab(kParts * kPartBytes);
    std::memset(slab.data(), 7, slab.capacity());
    EXPECT_GE(PixelSlabBytesMapped(), mapped + slab.capacity());
    for (std::size_t k = 0; k < kParts; ++k) perThread[k % 4].push_back(slab.Share(k * kPartBytes, kPartBytes));
  }
  std::vector<std::thread> threads;
  for (auto& parts : perThread) {
    threads.emplace_back([&parts] {
      for (SharedPixels& part : parts) {
        const SharedPixels copy = part;  // NOLINT(performance-unnecessary-copy-initialization)
        EXPECT_EQ(copy[kPartBytes - 1], 7);
        part.clear();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(PixelSlabBytesMapped(), mapped);
}

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer, a read past an image's pixels into bytes that no image holds is
// reported, as it would be past a block of its own.
TEST(PixelSlabDeathTest, AReadPastAnImageIntoRetiredBytesIsReported) {
  PixelSlab slab(64);
  std::memset(slab.data(), 1, 64);
  const SharedPixels first = slab.Share(0, 24);
  slab.Retire(24, 8);
  const SharedPixels second = slab.Share(32, 32);
  EXPECT_EQ(second[0], 1);
  const volatile std::uint8_t* past = first.data() + first.size();
  EXPECT_DEATH((void)*past, "use-after-poison");
}
#endif

}  // namespace
}  // namespace zil
