#include "Base/MsgBuffer.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(MsgBufferTest, GrowsInSteps) {
  CMsgBuffer buf;
  buf.Put8(uint8_t(1));
  EXPECT_EQ(buf.Capacity(), 256u);
  for (int i = 1; i < 256; ++i) buf.Put8(uint8_t(i));
  EXPECT_EQ(buf.Capacity(), 256u);
  buf.Put8(uint8_t(0));
  EXPECT_EQ(buf.Capacity(), 512u);
  EXPECT_EQ(buf.Size(), 257u);
  EXPECT_EQ(buf.Data()[255], 255);
}

TEST(MsgBufferTest, CallerArrayIsCopiedOnFirstGrowth) {
  uint8_t array[4] = {};
  CMsgBuffer buf(array, sizeof(array));
  buf.Put32(uint32_t(0x04030201));
  EXPECT_EQ(buf.Data(), array);
  buf.Put8(uint8_t(5));
  EXPECT_NE(buf.Data(), array);
  EXPECT_EQ(buf.Capacity(), 256u);
  const uint8_t want[] = {1, 2, 3, 4, 5};
  EXPECT_EQ(memcmp(buf.Data(), want, 5), 0);
}

TEST(MsgBufferTest, RoundTripOfTypedValues) {
  CMsgBuffer buf;
  buf.Put8(int8_t(-2));
  buf.Put16(uint16_t(0xBEEF));
  buf.Put32(1.5f);
  buf.Put64(uint64_t(0x0102030405060708ull));
  const uint32_t arr[2] = {7, 8};
  buf.PutArray32(arr, 2);
  const uint16_t arr16[3] = {1, 2, 3};
  buf.PutArray16(arr16, 3);
  // Put64 stores the least significant byte first.
  EXPECT_EQ(buf.Data()[7], 0x08);
  EXPECT_EQ(buf.Data()[14], 0x01);

  CMsgBufferReader r(buf.Data(), buf.Size());
  int8_t a;
  uint16_t b;
  uint64_t d;
  uint32_t out[2];
  uint16_t out16[3];
  r.Get8(a);
  r.Get16(b);
  float c = r.GetFloat();
  r.Get64(d);
  r.GetArray32(out, 2);
  r.GetArray16(out16, 3);
  EXPECT_EQ(a, -2);
  EXPECT_EQ(b, 0xBEEF);
  EXPECT_EQ(c, 1.5f);
  EXPECT_EQ(d, 0x0102030405060708ull);
  EXPECT_EQ(out[1], 8u);
  EXPECT_EQ(out16[2], 3);
  EXPECT_EQ(r.Bytes(), 0u);
  r.Finish();
}

TEST(MsgBufferTest, PutStringPadsOrCopies) {
  CMsgBuffer padded;
  padded.PutString("abc\0XYZW", 8, true);
  const char want[8] = {'a', 'b', 'c', 0, 0, 0, 0, 0};
  ASSERT_EQ(padded.Size(), 8u);
  EXPECT_EQ(memcmp(padded.Data(), want, 8), 0);

  CMsgBuffer raw;
  raw.PutString("abc\0XYZW", 8, false);
  EXPECT_EQ(memcmp(raw.Data(), "abc\0XYZW", 8), 0);
}

TEST(MsgBufferTest, GetCountAndString) {
  const uint8_t data[] = {0x05, 0xC1, 0x02, 'h', 'i', '!'};
  CMsgBufferReader r(data, sizeof(data));
  bool flag = true;
  EXPECT_EQ(r.GetCount(&flag), 6u);
  EXPECT_FALSE(flag);
  EXPECT_EQ(r.GetCount(&flag), 2u * 256 + 1 + 1);
  EXPECT_TRUE(flag);
  char s[3];
  r.GetString(s, 3);
  EXPECT_STREQ(s, "hi");
  r.GetString(s, 0);  // no room: nothing read
  EXPECT_EQ(r.Bytes(), 1u);
}

TEST(MsgBufferTest, InSituAtTheEnd) {
  const uint8_t data[2] = {1, 2};
  CMsgBufferReader r(data, 2);
  EXPECT_EQ(r.GetDataInSitu(2), data);
  EXPECT_EQ(r.GetDataInSitu(0), data + 2);
  r.Finish();
}

TEST(MsgBufferDeathTest, ReadsPastTheEnd) {
  const uint8_t data[3] = {};
  EXPECT_DEATH(
      {
        CMsgBufferReader r(data, 3);
        uint32_t v;
        r.Get32(v);
      },
      "Bytes\\(\\) >= sizeof\\(val\\)");
  EXPECT_DEATH(
      {
        CMsgBufferReader r(data, 3);
        r.GetDataInSitu(4);
      },
      "Bytes\\(\\) >= count");
  // A count whose byte size wraps 32 bits must not slip past the check.
  EXPECT_DEATH(
      {
        CMsgBufferReader r(data, 3);
        uint32_t v[1];
        r.GetArray32(v, 0x40000001u);
      },
      "bytes <= \\(uint\\)Bytes\\(\\)");
  EXPECT_DEATH(
      {
        CMsgBufferReader r(data, 3);
        r.Finish();
      },
      "m_read == m_write");
}
