/*
 * Checks the ADPCM encoder and decoder against exact byte streams, by round trips and at the edges
 * of their buffers. Pcm and Samples convert between 16-bit samples and little-endian bytes, and
 * Encode and Decode wrap the two calls with buffers of their own, so most tests can compare plain
 * vectors. Tests of the size limits call the codec directly, because they need a chosen capacity
 * and guard bytes behind it.
 */
#include "SCompAdpcm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Low byte first: -5 becomes 0xFB, 0xFF. The cast to uint16_t makes the shift work on the bit
// pattern, not on a negative number.
std::vector<uint8_t> Pcm(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> bytes;
  for (int16_t s : samples) {
    bytes.push_back(static_cast<uint8_t>(s));
    bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
  }
  return bytes;
}

// Inverse of Pcm; an odd last byte is dropped. The bytes join as an int, and the cast restores the
// sign: 0xFB, 0xFF gives 65531, then -5.
std::vector<int16_t> Samples(const uint8_t* bytes, uint32_t size) {
  std::vector<int16_t> samples;
  for (uint32_t i = 0; i + 1 < size; i += 2) samples.push_back(static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8));
  return samples;
}

// The capacity is in bytes, so the default has room for 2048 samples over all channels.
std::vector<int16_t> Decode(const std::vector<uint8_t>& in, uint32_t channels, uint32_t capacity = 4096) {
  std::vector<uint8_t> out(capacity);
  uint32_t n = SCompAdpcmDecode(out.data(), capacity, in.data(), static_cast<uint32_t>(in.size()), channels);
  EXPECT_LE(n, capacity);
  return Samples(out.data(), n);
}

std::vector<uint8_t> Encode(const std::vector<int16_t>& samples, uint32_t channels, uint32_t bits) {
  std::vector<uint8_t> pcm = Pcm(samples);
  // Twice the input plus 16 leaves room for the header and control codes even with tiny inputs; a
  // single sample gets 20 bytes. The encoder reports a lack of room as a size above the capacity,
  // which the check below would catch.
  std::vector<uint8_t> out(pcm.size() * 2 + 16);
  uint32_t n = SCompAdpcmEncode(out.data(), static_cast<uint32_t>(out.size()), pcm.data(),
                                static_cast<uint32_t>(pcm.size()), channels, bits);
  EXPECT_LE(n, out.size());
  out.resize(n);
  return out;
}

}  // namespace

// Hand-decoded from the format: step index 44 (494), sign/magnitude bits, control codes.
TEST(SCompAdpcmTest, DecodesMonoCodesAndControlBytes) {
  // 0x05: +494+123+30 = 647, index 46; 0x41: -(598+37), index 46; 0x81: index 54;
  // 0x00: +(1282>>4), index 53; 0x80: repeat, index 52; 0x82: index 44; 0x90: nothing;
  // 0x7F: -(494+247+123+61+30+15+30).
  std::vector<uint8_t> in = {0, 4, 0, 0, 0x05, 0x41, 0x81, 0x00, 0x80, 0x82, 0x90, 0x7F};
  EXPECT_EQ(Decode(in, 1), (std::vector<int16_t>{0, 647, 12, 92, 92, -908}));
}

TEST(SCompAdpcmTest, StereoAlternatesAndControlCodesKeepTheChannel) {
  // 0x85 uses channel 1's turn; 0x81 raises channel 1 and the next code is channel 1's.
  std::vector<uint8_t> in = {0, 4, 16, 0, 32, 0, 0x01, 0x85, 0x01, 0x81, 0x01};
  // Channel 0 adds 494 + (494 >> 4) = 524 twice: 16, 540, 1064. Channel 1 outputs nothing for
  // 0x85; after 0x81 its step is 1060, so it adds 1060 + 66 to 32 and gives 1158.
  EXPECT_EQ(Decode(in, 2), (std::vector<int16_t>{16, 32, 540, 1064, 1158}));
}

TEST(SCompAdpcmTest, PredictionClampsToSixteenBits) {
  // The first sample is 0x7FF0 = 32752, only 15 below the maximum, so the positive codes must
  // clamp at once; the four negative ones then cross the whole range to the other limit.
  std::vector<uint8_t> in = {0, 4, 0xF0, 0x7F, 0x3F, 0x3F, 0x7F, 0x7F, 0x7F, 0x7F};
  std::vector<int16_t> out = Decode(in, 1);
  ASSERT_EQ(out.size(), 7u);
  EXPECT_EQ(out[2], 32767);
  EXPECT_EQ(out[6], -32768);
}

TEST(SCompAdpcmTest, SilenceEncodesAsRepeatsThenZeroCodesAndDecodesExactly) {
  std::vector<int16_t> silence(50, 1000);
  std::vector<uint8_t> enc = Encode(silence, 1, 4);
  // Repeats while a data code would move the prediction (step >> 3 nonzero): indices 44
  // down to 1; at index 0 the 0x00 code moves it by nothing.
  std::vector<uint8_t> expected = {0, 3, 0xE8, 0x03};
  // The first sample sits in the header, so 44 repeats and 5 zero codes make up the remaining 49
  // of the 50.
  expected.insert(expected.end(), 44, 0x80);
  expected.insert(expected.end(), 5, 0x00);
  EXPECT_EQ(enc, expected);
  EXPECT_EQ(Decode(enc, 1), silence);
  for (uint32_t bits = 5; bits <= 6; ++bits) EXPECT_EQ(Decode(Encode(silence, 1, bits), 1), silence) << bits;
  // Decoding the same bytes again after other calls shows that no state carries over between
  // calls.
  EXPECT_EQ(Decode(enc, 1), silence);
}

TEST(SCompAdpcmTest, StepJumpRaisesTheIndexFirst) {
  std::vector<int16_t> samples(20, 30000);
  samples[0] = 0;
  std::vector<uint8_t> enc = Encode(samples, 1, 4);
  // 494 -> 1060 -> 2272 -> 4428 -> 8630 -> 18500: five raises, then the data code.
  ASSERT_GT(enc.size(), 10u);
  // The codes start after the 4-byte mono header, so the raises fill bytes 4 to 8. Each adds 8 to
  // the index, from 44 up to 84.
  EXPECT_EQ(std::vector<uint8_t>(enc.begin() + 4, enc.begin() + 9), std::vector<uint8_t>(5, 0x81));
  // Below 0x40 both the control bit 0x80 and the sign bit 0x40 are clear: a data code that moves
  // upward.
  EXPECT_LT(enc[9], 0x40);
  std::vector<int16_t> dec = Decode(enc, 1);
  ASSERT_EQ(dec.size(), samples.size());
  // The first code after the jump is coarse, hence the wide tolerance; by the last sample the
  // prediction must have settled.
  EXPECT_NEAR(dec[1], 30000, 5000);
  EXPECT_NEAR(dec.back(), 30000, 500);
}

TEST(SCompAdpcmTest, RoundTripTracksASignal) {
  for (uint32_t channels = 1; channels <= 2; ++channels) {
    for (uint32_t bits = 4; bits <= 6; ++bits) {
      std::vector<int16_t> samples;
      // With two channels, even and odd samples are sines of different frequency, so swapped or
      // mixed channels would show up as a large error.
      for (int i = 0; i < 2000; ++i)
        samples.push_back(static_cast<int16_t>(8000 * std::sin(i * (channels == 1 ? 0.05 : 0.03 + 0.02 * (i & 1)))));
      std::vector<int16_t> dec = Decode(Encode(samples, channels, bits), channels, 8192);
      ASSERT_EQ(dec.size(), samples.size()) << channels << " " << bits;
      double error = 0;
      for (size_t i = 0; i < samples.size(); ++i) error += std::abs(dec[i] - samples[i]);
      // The allowed mean error halves with each extra bit: 400, 200, then 100.
      EXPECT_LT(error / samples.size(), 400 >> (bits - 4)) << channels << " " << bits;
    }
  }
}

TEST(SCompAdpcmTest, SmallCapacityReportsMoreThanCapacityAndStaysInBounds) {
  std::vector<int16_t> samples;
  for (int i = 0; i < 64; ++i) samples.push_back(static_cast<int16_t>(i % 9 == 0 ? 25000 : -300 * i));
  std::vector<uint8_t> pcm = Pcm(samples);
  std::vector<uint8_t> full = Encode(samples, 2, 6);
  // Tries each capacity short of the full encoding, zero included, so the output runs out at every
  // possible byte, header and codes alike.
  for (uint32_t cap = 0; cap < full.size(); ++cap) {
    std::vector<uint8_t> out(cap + 32, 0xEE);
    uint32_t n = SCompAdpcmEncode(out.data(), cap, pcm.data(), static_cast<uint32_t>(pcm.size()), 2, 6);
    EXPECT_GT(n, cap);
    for (size_t i = cap; i < out.size(); ++i) ASSERT_EQ(out[i], 0xEE) << "capacity " << cap;
  }
}

TEST(SCompAdpcmTest, ShortInputAndOutputAreBounded) {
  std::vector<uint8_t> in = {0, 4, 0x10, 0x00, 0x20, 0x00, 0x01, 0x01};
  // With fewer than two input bytes the result is 0 before any output is written, so the null
  // destination is never touched.
  for (uint32_t len = 0; len < 2; ++len) EXPECT_EQ(SCompAdpcmDecode(nullptr, 100, in.data(), len, 1), 0u);
  // A header cut short yields the first samples it holds.
  EXPECT_EQ(Decode(std::vector<uint8_t>(in.begin(), in.begin() + 3), 1).size(), 0u);
  // Four bytes hold only channel 0's first sample, 0x0010 = 16; channel 1's is missing and is not
  // made up.
  EXPECT_EQ(Decode(std::vector<uint8_t>(in.begin(), in.begin() + 4), 2), (std::vector<int16_t>{16}));
  // Output capacity: whole samples only.
  uint8_t out[8];
  memset(out, 0xEE, sizeof(out));
  // Five bytes have room for two samples, so 4 is returned and the fifth byte must keep its fill
  // value.
  EXPECT_EQ(SCompAdpcmDecode(out, 5, in.data(), static_cast<uint32_t>(in.size()), 1), 4u);
  EXPECT_EQ(out[4], 0xEE);
  // Fewer samples than channels encode to what the decoder reads back.
  std::vector<uint8_t> enc = Encode({-5}, 2, 5);
  EXPECT_EQ(enc, (std::vector<uint8_t>{0, 4, 0xFB, 0xFF}));
}

TEST(SCompAdpcmTest, GarbageNeverOverruns) {
  // A fixed seed keeps the rounds repeatable with the same C library. Input sizes and capacities
  // may both come out as 0, and the channel count alternates between 1 and 2.
  srand(7);
  for (int round = 0; round < 200; ++round) {
    std::vector<uint8_t> in(rand() % 64);
    for (uint8_t& b : in) b = static_cast<uint8_t>(rand());
    uint32_t cap = rand() % 100;
    std::vector<uint8_t> out(cap + 8, 0xEE);
    uint32_t n = SCompAdpcmDecode(out.data(), cap, in.data(), static_cast<uint32_t>(in.size()), 1 + round % 2);
    ASSERT_LE(n, cap);
    for (size_t i = cap; i < out.size(); ++i) ASSERT_EQ(out[i], 0xEE);
  }
}
