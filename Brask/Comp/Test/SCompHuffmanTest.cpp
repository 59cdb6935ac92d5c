#include "SCompHuffman.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Encode(const std::vector<uint8_t>& data, uint32_t type) {
  std::vector<uint8_t> out(data.size() * 3 + 64);
  uint32_t n = SCompHuffmanEncode(out.data(), static_cast<uint32_t>(out.size()), data.data(),
                                  static_cast<uint32_t>(data.size()), type);
  EXPECT_LT(n, out.size());
  out.resize(n);
  return out;
}

// Decodes into a buffer of exactly capacity bytes followed by a guard.
std::vector<uint8_t> Decode(const std::vector<uint8_t>& in, uint32_t capacity, uint32_t* result) {
  std::vector<uint8_t> out(capacity + 16, 0xEE);
  *result = SCompHuffmanDecode(out.data(), capacity, in.data(), static_cast<uint32_t>(in.size()));
  for (uint32_t i = capacity; i < out.size(); ++i) EXPECT_EQ(out[i], 0xEE);
  out.resize(*result);
  return out;
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::vector<std::vector<uint8_t>> Samples() {
  std::vector<std::vector<uint8_t>> samples;
  samples.push_back({});
  samples.push_back(Bytes("The quick brown fox jumps over the lazy dog.\r\n"));
  std::vector<uint8_t> all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<uint8_t>(255 - i));
  samples.push_back(all);
  std::vector<uint8_t> random(3000);
  uint32_t seed = 1;
  for (uint8_t& b : random) b = static_cast<uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
  samples.push_back(random);
  // Skewed data: long runs and a few values, so weights and codes change a lot.
  std::vector<uint8_t> skewed;
  for (int i = 0; i < 5000; ++i) skewed.push_back(static_cast<uint8_t>((i % 7 == 0) ? i / 100 : (i % 3) * 0x40));
  samples.push_back(skewed);
  samples.push_back(std::vector<uint8_t>(4000, 0x81));
  return samples;
}

}  // namespace

// Worked by hand from the format. Type 0 starts with the list 257, 256, 255, 0 and
// the codes 0 = "1", 255 = "01", 257 = "000", 256 = "001" (root bit first).
TEST(SCompHuffmanTest, TypeZeroGoldenStreams) {
  struct {
    std::vector<uint8_t> data;
    std::vector<uint8_t> stream;
  } cases[] = {
      {{}, {0x00, 0x04}},            // end code 001
      {{0x00}, {0x00, 0x09}},        // 1, then 001
      {{0x41}, {0x00, 0x08, 0x32}},  // escape 000, 0x41, and 256 now codes 0110
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Encode(c.data, 0), c.stream);
    uint32_t n;
    EXPECT_EQ(Decode(c.stream, 100, &n), c.data);
  }
}

TEST(SCompHuffmanTest, RoundTripsEveryTypeAndData) {
  for (uint32_t type = 0; type <= 8; ++type) {
    for (const std::vector<uint8_t>& data : Samples()) {
      std::vector<uint8_t> enc = Encode(data, type);
      ASSERT_FALSE(enc.empty());
      EXPECT_EQ(enc[0], type);
      uint32_t n;
      // With room to spare the end symbol stops decoding; with exactly the size, the full output does.
      EXPECT_EQ(Decode(enc, static_cast<uint32_t>(data.size()) + 10, &n), data) << type;
      if (!data.empty()) {
        EXPECT_EQ(Decode(enc, static_cast<uint32_t>(data.size()), &n), data) << type;
      }
    }
  }
}

TEST(SCompHuffmanTest, TablesFitTheirData) {
  // Text codes shorter under a text type than under type 0; ADPCM-like codes under type 6.
  std::vector<uint8_t> text = Bytes(std::string(20, ' ') + "this is some ordinary text, and more of it");
  EXPECT_LT(Encode(text, 2).size(), Encode(text, 0).size());
  std::vector<uint8_t> adpcm;
  for (int i = 0; i < 500; ++i) adpcm.push_back(static_cast<uint8_t>((i % 3) | (i & 8 ? 0x40 : 0)));
  EXPECT_LT(Encode(adpcm, 6).size(), adpcm.size() / 2);
}

TEST(SCompHuffmanTest, SmallOutputYieldsExactlyTheCapacity) {
  std::vector<uint8_t> data = Samples()[3];
  std::vector<uint8_t> full = Encode(data, 1);
  for (uint32_t cap : {0u, 1u, 2u, 100u, static_cast<uint32_t>(full.size()) - 1}) {
    std::vector<uint8_t> out(cap + 16, 0xEE);
    EXPECT_EQ(SCompHuffmanEncode(out.data(), cap, data.data(), static_cast<uint32_t>(data.size()), 1), cap);
    for (uint32_t i = cap; i < out.size(); ++i) ASSERT_EQ(out[i], 0xEE);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + cap),
              std::vector<uint8_t>(full.begin(), full.begin() + cap));
  }
}

TEST(SCompHuffmanTest, CorruptStreamsYieldZero) {
  uint32_t n;
  Decode({0x09, 0x00}, 10, &n);  // no type 9
  EXPECT_EQ(n, 0u);
  Decode({}, 10, &n);
  EXPECT_EQ(n, 0u);
  // Escape (000) of 0x00, which is already in the tree.
  Decode({0x00, 0x00, 0x00}, 10, &n);
  EXPECT_EQ(n, 0u);
  // Every truncation of a stream fails once the output has room left.
  std::vector<uint8_t> data = Samples()[1];
  std::vector<uint8_t> enc = Encode(data, 3);
  for (size_t len = 0; len < enc.size(); ++len) {
    Decode(std::vector<uint8_t>(enc.begin(), enc.begin() + len), static_cast<uint32_t>(data.size()) + 1, &n);
    EXPECT_EQ(n, 0u) << len;
  }
  // Capacity 0 decodes nothing.
  EXPECT_EQ(SCompHuffmanDecode(nullptr, 0, enc.data(), static_cast<uint32_t>(enc.size())), 0u);
}

TEST(SCompHuffmanTest, GarbageStaysInBounds) {
  uint32_t seed = 5;
  for (int round = 0; round < 300; ++round) {
    std::vector<uint8_t> in(1 + round % 50);
    for (uint8_t& b : in) b = static_cast<uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
    in[0] = static_cast<uint8_t>(round % 9);
    uint32_t n;
    Decode(in, round % 200, &n);
    EXPECT_LE(n, static_cast<uint32_t>(round % 200));
  }
}

TEST(SCompHuffmanDeathTest, UnknownTypeIsFatal) {
  uint8_t out[16];
  EXPECT_DEATH(SCompHuffmanEncode(out, 16, "a", 1, 9), "type < HUFF_TYPE_COUNT");
}
