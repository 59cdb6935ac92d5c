/*
 * Runs SCompExplode, which pulls imploded input through one callback and pushes decoded bytes
 * through another; an IO object is the state behind both. Streams come from byte literals,
 * CImplodeWriter or a seeded generator, and the tests check the decoded bytes, the result code and
 * the output calls. In the results expected here 0 is success, 1 a refused output call, 2 input
 * that ended early, and a negative value a bad header or distance.
 */
#include "SCompExplode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImplodeWriter.h"

namespace {

// Input in blocks of a given size; output collected with the size of every call.
struct IO {
  std::vector<uint8_t> m_in;
  size_t m_pos = 0;
  size_t m_block = 1 << 20;
  std::string m_out;
  std::vector<uint32_t> m_calls;
  int32_t m_failAt = -1;  // fail the output call with this index
};

// Hands out at most m_block bytes per call and returns 0 once the input is used up: 8 bytes in
// blocks of 3 arrive as 3, 3, 2, then 0.
uint32_t In(void* how, const uint8_t** buffer) {
  IO* io = static_cast<IO*>(how);
  size_t n = std::min(io->m_block, io->m_in.size() - io->m_pos);
  *buffer = io->m_in.data() + io->m_pos;
  io->m_pos += n;
  return static_cast<uint32_t>(n);
}

// The failing call returns before it records anything, so m_calls and m_out hold just the accepted
// calls.
int32_t Out(void* how, const uint8_t* data, uint32_t bytes) {
  IO* io = static_cast<IO*>(how);
  if (static_cast<int32_t>(io->m_calls.size()) == io->m_failAt) return 1;
  io->m_calls.push_back(bytes);
  io->m_out.append(reinterpret_cast<const char*>(data), bytes);
  return 0;
}

int32_t Explode(IO* io) { return SCompExplode(In, io, Out, io); }

}  // namespace

TEST(SCompExplodeTest, PublishedVector) {
  IO io;
  io.m_in = {0x00, 0x04, 0x82, 0x24, 0x25, 0x8F, 0x80, 0x7F};
  EXPECT_EQ(Explode(&io), 0);
  EXPECT_EQ(io.m_out, "AIAIAIAIAIAIA");
  // The test writer produces the same bytes, which vouches for its codes.
  CImplodeWriter w(0, 4);
  w.Literal('A');
  w.Literal('I');
  w.Match(11, 2);
  w.End();
  EXPECT_EQ(w.Bytes(), io.m_in);
}

TEST(SCompExplodeTest, HeaderErrorsAndEarlyEnd) {
  // A bad header byte is reported ahead of an early end: {0x01, 0x03} has no third byte and still
  // gives -2, while {0x01, 0x06} passes the header checks and gives 2.
  struct {
    std::vector<uint8_t> in;
    int32_t result;
  } cases[] = {
      {{0x02, 0x04, 0xFF}, -1}, {{0x00, 0x07, 0xFF}, -2}, {{0x01, 0x03}, -2}, {{}, 2}, {{0x00}, 2}, {{0x01, 0x06}, 2},
  };
  for (const auto& c : cases) {
    IO io;
    io.m_in = c.in;
    EXPECT_EQ(Explode(&io), c.result);
    EXPECT_TRUE(io.m_calls.empty());
  }
}

TEST(SCompExplodeTest, SmallestStreamCallsOutputNever) {
  CImplodeWriter w(1, 6);
  w.End();
  IO io;
  io.m_in = w.Bytes();
  EXPECT_EQ(Explode(&io), 0);
  EXPECT_TRUE(io.m_calls.empty());
}

TEST(SCompExplodeTest, DistanceBeforeStartFails) {
  CImplodeWriter w(0, 4);
  w.Match(3, 1);
  w.End();
  IO io;
  io.m_in = w.Bytes();
  EXPECT_EQ(Explode(&io), -3);
  CImplodeWriter w2(0, 4);
  w2.Literal('x');
  // One byte is out so far, so distance 2 points one byte before the start.
  w2.Match(4, 2);
  w2.End();
  io = IO();
  io.m_in = w2.Bytes();
  EXPECT_EQ(Explode(&io), -3);
}

TEST(SCompExplodeTest, ExactWindowIsOneCallDuringDecoding) {
  CImplodeWriter w(1, 6);
  w.Literal('a');
  w.Literal('b');
  // Two literals and 4094 matched bytes make exactly 4096: seven matches of 518 and one of 468.
  uint32_t left = 4094;
  while (left) {
    uint32_t n = std::min<uint32_t>(left, 518);
    if (left - n == 1) --n;  // a match is at least 2 bytes
    w.Match(n, 2);
    left -= n;
  }
  w.End();
  IO io;
  io.m_in = w.Bytes();
  io.m_block = 3;  // many input blocks
  EXPECT_EQ(Explode(&io), 0);
  // The full window goes out in one call, and no empty call follows at the end.
  EXPECT_EQ(io.m_calls, std::vector<uint32_t>{4096});
  std::string expected;
  for (int i = 0; i < 2048; ++i) expected += "ab";
  EXPECT_EQ(io.m_out, expected);
}

TEST(SCompExplodeTest, MatchesReachBackAcrossWindowWrites) {
  // Every dictionary size, literal modes, lengths of every length symbol and long distances.
  for (uint32_t dict = 4; dict <= 6; ++dict) {
    for (uint32_t mode = 0; mode <= 1; ++mode) {
      CImplodeWriter w(mode, dict);
      std::string expected;
      uint32_t seed = 12345;
      for (int i = 0; i < 300; ++i) {
        seed = seed * 1103515245 + 12345;
        uint8_t byte = static_cast<uint8_t>(seed >> 16);
        w.Literal(byte);
        expected += static_cast<char>(byte);
      }
      uint32_t maxDist = 64u << dict;
      for (int i = 0; i < 200; ++i) {
        seed = seed * 1103515245 + 12345;
        uint32_t len = 2 + (seed >> 8) % 517;
        // A match of length 2 is held to distance 256, and no distance may exceed the bytes
        // produced so far, or decoding would fail with -3.
        uint32_t limit = std::min<uint32_t>(len == 2 ? 256 : maxDist, static_cast<uint32_t>(expected.size()));
        uint32_t dist = 1 + (seed >> 4) % limit;
        w.Match(len, dist);
        for (uint32_t k = 0; k < len; ++k) expected += expected[expected.size() - dist];
      }
      w.End();
      IO io;
      io.m_in = w.Bytes();
      ASSERT_EQ(Explode(&io), 0) << dict << " " << mode;
      EXPECT_EQ(io.m_out, expected) << dict << " " << mode;
      for (size_t i = 0; i + 1 < io.m_calls.size(); ++i) EXPECT_EQ(io.m_calls[i], 4096u);
    }
  }
}

TEST(SCompExplodeTest, TruncatedStreamEndsWithTwoAfterFlushing) {
  CImplodeWriter w(1, 5);
  for (char c : std::string("hello, hello, hello world")) w.Literal(static_cast<uint8_t>(c));
  w.Match(20, 13);
  w.End();
  std::vector<uint8_t> full = w.Bytes();
  // From 2 bytes on the header is whole. The complete output is 45 bytes, less than a window, so
  // there is at most one flush.
  for (size_t len = 2; len < full.size(); ++len) {
    IO io;
    io.m_in.assign(full.begin(), full.begin() + len);
    EXPECT_EQ(Explode(&io), 2) << len;
    EXPECT_LE(io.m_calls.size(), 1u);
  }
}

TEST(SCompExplodeTest, OutputFailureStops) {
  CImplodeWriter w(0, 6);
  w.Literal('z');
  w.Match(518, 1);
  // The stream makes 5699 bytes, so the first full window is written while decoding is still under
  // way.
  for (int i = 0; i < 10; ++i) w.Match(518, 1);
  w.End();
  IO io;
  io.m_in = w.Bytes();
  io.m_failAt = 0;
  EXPECT_EQ(Explode(&io), 1);
  EXPECT_TRUE(io.m_calls.empty());
  // A failure at the final flush turns success into 1.
  CImplodeWriter small(0, 6);
  small.Literal('q');
  small.End();
  io = IO();
  io.m_in = small.Bytes();
  io.m_failAt = 0;
  EXPECT_EQ(Explode(&io), 1);
}

TEST(SCompExplodeTest, GarbageTerminates) {
  uint32_t seed = 99;
  for (int round = 0; round < 300; ++round) {
    IO io;
    io.m_in.resize(2 + round % 97);
    for (uint8_t& b : io.m_in) b = static_cast<uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
    // A valid header rules out -1 and -2, and m_failAt at -1 rules out 1, which leaves the three
    // results checked below.
    io.m_in[0] = round & 1;
    io.m_in[1] = 4 + round % 3;
    int32_t r = Explode(&io);
    EXPECT_TRUE(r == 0 || r == 2 || r == -3) << r;
  }
}

TEST(SCompExplodeTest, BufferFormStopsAtItsCapacity) {
  const uint8_t vector[] = {0x00, 0x04, 0x82, 0x24, 0x25, 0x8F, 0x80, 0x7F};
  char out[16] = {};
  uint32_t size = sizeof(out);
  EXPECT_EQ(SCompExplodeBuffer(out, &size, vector, sizeof(vector)), 0);
  EXPECT_EQ(std::string(out, size), "AIAIAIAIAIAIA");
  char small[5] = {};
  // size goes in as the capacity and comes back as the bytes written, so the five that fit are
  // kept despite the error.
  size = sizeof(small);
  EXPECT_NE(SCompExplodeBuffer(small, &size, vector, sizeof(vector)), 0);
  EXPECT_EQ(std::string(small, size), "AIAIA");
}
