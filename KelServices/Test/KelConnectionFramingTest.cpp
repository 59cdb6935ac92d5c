/*
 * Checks the length prefix in front of each message body and the splitter that cuts a byte stream
 * back into bodies. FrameOf builds input with the real prefix writer, and NetFrameSplit passes
 * each complete body to Collect. Its return value is the number of bytes consumed; the caller has
 * to keep whatever follows them and offer it again.
 */
#include "KelConnectionFraming.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct PrefixCase {
  uint32_t body;
  std::vector<uint8_t> prefix;
};

TEST(KelConnectionFraming, PrefixWidthAndBytes) {
  // Bodies up to 0x7FFF take two bytes, high byte first. Longer ones take three, marked by the top
  // bit of the first byte, so 0x12345 becomes 0x81 (0x80 | 0x01), 0x23, 0x45. The 23 bits left for
  // the length end at 0x7FFFFF.
  const PrefixCase cases[] = {
      {0, {0x00, 0x00}},
      {1, {0x00, 0x01}},
      {0x1234, {0x12, 0x34}},
      {0x7FFF, {0x7F, 0xFF}},
      {0x8000, {0x80, 0x80, 0x00}},
      {0x12345, {0x81, 0x23, 0x45}},
      {0x7FFFFF, {0xFF, 0xFF, 0xFF}},
  };
  for (const PrefixCase& c : cases) {
    uint8_t out[NET_FRAME_MAX_PREFIX] = {};
    uint32_t width = NetFrameWritePrefix(out, c.body);
    EXPECT_EQ(width, c.prefix.size()) << c.body;
    EXPECT_EQ(NetFramePrefixSize(c.body), width) << c.body;
    EXPECT_EQ(std::vector<uint8_t>(out, out + width), c.prefix) << c.body;
    uint32_t prefix = 0, body = 0;
    ASSERT_TRUE(NetFrameReadPrefix(c.prefix.data(), uint32_t(c.prefix.size()), &prefix, &body)) << c.body;
    EXPECT_EQ(prefix, width);
    EXPECT_EQ(body, c.body);
  }
}

TEST(KelConnectionFraming, IncompletePrefix) {
  const uint8_t shortForm[] = {0x00};
  const uint8_t longForm[] = {0x80, 0x01};
  uint32_t prefix = 0, body = 0;
  EXPECT_FALSE(NetFrameReadPrefix(shortForm, 0, &prefix, &body));
  EXPECT_FALSE(NetFrameReadPrefix(shortForm, 1, &prefix, &body));
  // The first byte alone settles the width, so it is reported even though the read fails.
  EXPECT_EQ(prefix, 2u);
  EXPECT_FALSE(NetFrameReadPrefix(longForm, 1, &prefix, &body));
  EXPECT_EQ(prefix, 3u);
  EXPECT_FALSE(NetFrameReadPrefix(longForm, 2, &prefix, &body));
  EXPECT_EQ(prefix, 3u);
}

struct Collected {
  std::vector<std::vector<uint8_t>> bodies;
  size_t stopAfter = SIZE_MAX;
};

bool Collect(void* param, const uint8_t* body, uint32_t bytes) {
  Collected* c = static_cast<Collected*>(param);
  c->bodies.emplace_back(body, body + bytes);
  // Returning false stops the splitter after the body just stored.
  return c->bodies.size() < c->stopAfter;
}

std::vector<uint8_t> FrameOf(const std::vector<uint8_t>& body) {
  uint8_t prefix[NET_FRAME_MAX_PREFIX];
  uint32_t width = NetFrameWritePrefix(prefix, uint32_t(body.size()));
  std::vector<uint8_t> frame(prefix, prefix + width);
  frame.insert(frame.end(), body.begin(), body.end());
  return frame;
}

TEST(KelConnectionFraming, SplitsManyFramesAndKeepsThePartialOne) {
  std::vector<std::vector<uint8_t>> bodies = {
      {1, 2, 3}, {}, std::vector<uint8_t>(0x7FFF, 7), std::vector<uint8_t>(0x8000, 9), {4}};
  std::vector<uint8_t> stream;
  for (const auto& b : bodies) {
    auto f = FrameOf(b);
    stream.insert(stream.end(), f.begin(), f.end());
  }
  const size_t whole = stream.size();
  stream.insert(stream.end(), {0x00, 0x05, 1, 2});  // a frame still missing 3 bytes

  Collected c;
  uint32_t used = NetFrameSplit(stream.data(), uint32_t(stream.size()), Collect, &c);
  EXPECT_EQ(used, whole);
  // The zero-length frame has to reach the callback too, or the list would be one short.
  EXPECT_EQ(c.bodies, bodies);
}

TEST(KelConnectionFraming, StopsWhenTheReceiverAsks) {
  std::vector<uint8_t> stream = FrameOf({1});
  auto second = FrameOf({2, 2});
  stream.insert(stream.end(), second.begin(), second.end());
  Collected c;
  c.stopAfter = 1;
  // The body that caused the stop counts as consumed: two prefix bytes plus one body byte.
  EXPECT_EQ(NetFrameSplit(stream.data(), uint32_t(stream.size()), Collect, &c), 3u);
  ASSERT_EQ(c.bodies.size(), 1u);
}

TEST(KelConnectionFraming, ByteAtATimeGivesTheSameFrames) {
  std::vector<uint8_t> stream = FrameOf({5, 6, 7});
  auto big = FrameOf(std::vector<uint8_t>(0x8001, 3));
  stream.insert(stream.end(), big.begin(), big.end());
  // Feed a growing prefix of the stream, as a reader that keeps the remainder does.
  Collected c;
  std::vector<uint8_t> held;
  for (uint8_t byte : stream) {
    held.push_back(byte);
    uint32_t used = NetFrameSplit(held.data(), uint32_t(held.size()), Collect, &c);
    // Nothing is consumed until a frame's last byte arrives, so held empties after 5 bytes and
    // again after another 0x8004.
    held.erase(held.begin(), held.begin() + used);
  }
  EXPECT_TRUE(held.empty());
  ASSERT_EQ(c.bodies.size(), 2u);
  EXPECT_EQ(c.bodies[1].size(), 0x8001u);
}

TEST(KelConnectionFraming, HugeDeclaredLengthIsOnlyIncomplete) {
  const uint8_t stream[] = {0xFF, 0xFF, 0xFF, 1, 2, 3};
  Collected c;
  // The prefix declares 0x7FFFFF body bytes and three are present, so the splitter waits for more
  // instead of failing.
  EXPECT_EQ(NetFrameSplit(stream, sizeof(stream), Collect, &c), 0u);
  EXPECT_TRUE(c.bodies.empty());
}

}  // namespace
