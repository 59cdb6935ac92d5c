/*
 * Checks SCrc32 against a published value and against zlib. The flags split a checksum into start,
 * feed and finish, with the running value kept by the caller between calls; SCRC32_ALL does
 * everything in one call.
 */
#include "SCrc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

TEST(SCrc32Test, PublishedCheckValue) {
  const char* text = "123456789";
  EXPECT_EQ(SCrc32(text, 9, nullptr, SCRC32_ALL), 0xCBF43926u);
  uint32_t crc = 0x12345678;
  // START discards the old value and sets all bits.
  SCrc32(nullptr, 0, &crc, SCRC32_START);
  EXPECT_EQ(crc, 0xFFFFFFFFu);
  SCrc32(text, 9, &crc, SCRC32_FEED);
  EXPECT_EQ(SCrc32(nullptr, 0, &crc, SCRC32_FINISH), 0xCBF43926u);
  EXPECT_EQ(crc, 0xCBF43926u);
}

TEST(SCrc32Test, PiecesMatchOneCallAndZlib) {
  std::vector<uint8_t> data(5000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 131 + (i >> 7));
  uint32_t crc = 0;
  SCrc32(nullptr, 0, &crc, SCRC32_START);
  // Six pieces of 777 bytes and a last one of 338.
  for (size_t pos = 0; pos < data.size(); pos += 777)
    SCrc32(data.data() + pos, static_cast<uint32_t>(std::min<size_t>(777, data.size() - pos)), &crc, SCRC32_FEED);
  SCrc32(nullptr, 0, &crc, SCRC32_FINISH);
  EXPECT_EQ(crc, SCrc32(data.data(), 5000, nullptr, SCRC32_ALL));
  EXPECT_EQ(crc, crc32(0, data.data(), 5000));
}

TEST(SCrc32Test, EmptyFeedAndNullRunningValue) {
  uint32_t crc = 0xDEADBEEF;
  EXPECT_EQ(SCrc32("x", 0, &crc, SCRC32_FEED), 0xDEADBEEFu);
  // No pointer and no start: the value starts at 0, which is zlib's CRC continued from ~0.
  const Bytef* a = reinterpret_cast<const Bytef*>("abc");
  EXPECT_EQ(SCrc32(a, 3, nullptr, SCRC32_FEED | SCRC32_FINISH), crc32(0xFFFFFFFFu, a, 3));
  // START sets all bits and FINISH inverts them, which gives 0 for no data.
  EXPECT_EQ(SCrc32(nullptr, 0, nullptr, SCRC32_START | SCRC32_FINISH), 0u);
}
