/*
 * Checks the byte stream that messages are written to and read from: writers append packed
 * little-endian fields, Finalize turns the store to reading, and readers advance m_read. A read
 * that does not fit sets m_read to m_size + 1, and later reads then fail too, so a caller can read
 * a whole message and test IsRead once at the end. Some tests set the public fields directly to
 * reach a state without the calls that lead to it.
 */
#include "Base/CDataStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "SMem.h"

namespace {

// A finalised store over a borrowed copy of bytes.
struct Borrowed {
  // Declared before store, so that it is built first and destroyed last; store points into it.
  std::vector<uint8_t> bytes;
  CDataStore store;
  explicit Borrowed(std::vector<uint8_t> b) : bytes(std::move(b)) {
    store.m_data = bytes.data();
    store.m_base = 0;
    store.m_alloc = CDataStore::BORROWED;
    store.m_size = static_cast<uint32_t>(bytes.size());
    // Any position other than 0xFFFFFFFF makes the store final, so this takes the place of
    // Finalize.
    store.m_read = 0;
  }
};

// A finalised store written with the given bytes.
void Fill(CDataStore& store, const std::vector<uint8_t>& bytes) {
  store.PutData(bytes.data(), static_cast<uint32_t>(bytes.size()));
  store.Finalize();
}

// Reads the fields directly, so it works before Finalize and leaves m_read alone. It needs a
// buffer that holds the stream from position 0.
std::vector<uint8_t> Bytes(const CDataStore& store) {
  return std::vector<uint8_t>(store.m_data, store.m_data + store.m_size);
}

}  // namespace

TEST(CDataStore, NewStoreHasNoBuffer) {
  CDataStore store;
  EXPECT_EQ(store.m_data, nullptr);
  EXPECT_EQ(store.m_alloc, 0u);
  EXPECT_EQ(store.m_size, 0u);
  // The all-ones position marks a store that is still being written.
  EXPECT_EQ(store.m_read, 0xFFFFFFFFu);
  EXPECT_FALSE(store.IsFinal());
  EXPECT_FALSE(store.IsRead());
}

TEST(CDataStore, GrowsInSteps256) {
  CDataStore one;
  one.Put32(uint32_t{7});
  EXPECT_EQ(one.m_alloc, 256u);

  CDataStore store;
  for (int i = 0; i < 300; ++i) store.Put8(uint8_t(i));
  EXPECT_EQ(store.m_size, 300u);
  EXPECT_EQ(store.m_alloc, 512u);
}

TEST(CDataStore, LittleEndianLayout) {
  CDataStore store;
  // The 16-bit value lands at offset 1 and the 32-bit one at offset 3: fields are packed without
  // padding.
  store.Put8(uint8_t{0xAB}).Put16(uint16_t{0x1234}).Put32(uint32_t{1}).Put64(uint64_t{0x0102030405060708ull});
  store.PutFloat(1.0f).PutString("hi").PutString("");
  std::vector<uint8_t> expect = {0xAB, 0x34, 0x12, 0x01, 0x00, 0x00, 0x00, 0x08, 0x07, 0x06, 0x05, 0x04,
                                 0x03, 0x02, 0x01, 0x00, 0x00, 0x80, 0x3F, 'h',  'i',  0x00, 0x00};
  EXPECT_EQ(Bytes(store), expect);
}

TEST(CDataStore, RoundTrip) {
  CDataStore store;
  uint32_t arr[3] = {1, 2, 0xFFFFFFFF};
  store.Put8(int8_t{-2}).Put16(int16_t{-3}).Put32(int32_t{-4}).Put64(int64_t{-5}).PutFloat(2.5f);
  store.PutString("name").PutArray32(arr, 3).PutData("xyz", 3);
  store.Finalize();

  int8_t a = 0;
  int16_t b = 0;
  int32_t c = 0;
  int64_t d = 0;
  float f = 0;
  char text[16];
  uint32_t got[3] = {};
  char blob[3];
  store.Get8(a)
      .Get16(b)
      .Get32(c)
      .Get64(d)
      .GetFloat(f)
      .GetString(text, sizeof(text))
      .GetArray32(got, 3)
      .GetData(blob, 3);
  EXPECT_EQ(a, -2);
  EXPECT_EQ(b, -3);
  EXPECT_EQ(c, -4);
  EXPECT_EQ(d, -5);
  EXPECT_EQ(f, 2.5f);
  EXPECT_STREQ(text, "name");
  EXPECT_EQ(got[2], 0xFFFFFFFFu);
  EXPECT_EQ(memcmp(blob, "xyz", 3), 0);
  // True only if the reads took exactly as many bytes as the writes made.
  EXPECT_TRUE(store.IsRead());
}

TEST(CDataStore, IsReadOnlyAtExactEnd) {
  CDataStore store;
  store.Put32(uint32_t{1});
  store.Finalize();
  EXPECT_FALSE(store.IsRead());
  uint32_t v = 0;
  store.Get32(v);
  EXPECT_EQ(v, 1u);
  EXPECT_TRUE(store.IsRead());
}

TEST(CDataStore, FixedReadPastEndLeavesTargetAndSticks) {
  CDataStore store;
  Fill(store, {1, 2, 3});
  uint32_t v = 0xCAFEF00D;
  // Four bytes are wanted and three are there, so the target keeps its marker and the position
  // becomes 3 + 1.
  store.Get32(v);
  EXPECT_EQ(v, 0xCAFEF00Du);
  EXPECT_EQ(store.m_read, 4u);
  uint8_t b = 0x55;
  store.Get8(b);  // would fit at position 0, but the store is already over-read
  EXPECT_EQ(b, 0x55);
  EXPECT_FALSE(store.IsRead());
  EXPECT_GT(store.m_read, store.m_size);
}

TEST(CDataStore, GetStringCases) {
  // On success read counts the text and its zero; on failure it is the stream size plus one, as
  // with the five bytes of the second case, which give 6.
  struct Case {
    std::vector<uint8_t> stream;
    uint32_t maxChars;
    const char* text;
    uint32_t read;  // m_read afterwards
  } cases[] = {
      {{'a', 'b', 'c', 0}, 4, "abc", 4},    // exactly fits
      {{'a', 'b', 'c', 'd', 0}, 4, "", 6},  // too long: not cut, over-read
      {{'a', 'b', 'c'}, 16, "", 4},         // no zero before the end
      {{0}, 1, "", 1},                      // empty text
      {{}, 8, "", 1},                       // nothing left
  };
  for (const Case& c : cases) {
    CDataStore store;
    Fill(store, c.stream);
    char buf[16];
    // The fill makes a missing terminator show up, since the failing cases must still leave an
    // empty text.
    memset(buf, 'x', sizeof(buf));
    store.GetString(buf, c.maxChars);
    EXPECT_STREQ(buf, c.text) << c.maxChars;
    EXPECT_EQ(store.m_read, c.read) << c.maxChars;
  }
}

TEST(CDataStore, GetStringAfterOverReadAndZeroSize) {
  CDataStore store;
  Fill(store, {'a', 0});
  store.m_read = store.m_size + 1;
  char buf[4] = "zz";
  store.GetString(buf, 4);
  EXPECT_EQ(buf[0], '\0');
  store.m_read = 0;
  // A null target is allowed only because the size is 0.
  store.GetString(nullptr, 0);  // reads nothing, touches nothing
  EXPECT_EQ(store.m_read, 0u);
}

TEST(CDataStore, BlockReadCopiesWhatIsLeftThenOverReads) {
  CDataStore store;
  Fill(store, {1, 2, 3, 4, 5, 6});
  uint8_t buf[10];
  memset(buf, 0xEE, sizeof(buf));
  // Unlike a fixed-size read, a block read delivers the six bytes there are before it marks the
  // store as over-read. The rest of the buffer keeps its fill.
  store.GetData(buf, 10);
  EXPECT_EQ(buf[0], 1);
  EXPECT_EQ(buf[5], 6);
  EXPECT_EQ(buf[6], 0xEE);
  EXPECT_EQ(store.m_read, 7u);
}

TEST(CDataStore, ArrayReadCopiesWholeElementsOnly) {
  CDataStore store;
  Fill(store, {1, 0, 0, 0, 2, 0});
  uint32_t got[2] = {9, 9};
  // Eight bytes are wanted and six are there: one whole element is copied, and the two bytes after
  // it must not end up in got[1].
  store.GetArray32(got, 2);
  EXPECT_EQ(got[0], 1u);
  EXPECT_EQ(got[1], 9u);
  EXPECT_GT(store.m_read, store.m_size);
}

TEST(CDataStore, HugeCountsFromMessagesOverReadWithoutWrapping) {
  // Counts taken from a message: m_read + count must not wrap back into the buffer.
  for (uint32_t count : {0xFFFFFFFFu, 0xFFFFFFFEu, 0x80000000u}) {
    Borrowed b({1, 2, 3, 4});
    // From position 2, a count of 0xFFFFFFFF would give 1 in 32-bit arithmetic, which looks like a
    // place inside the four bytes. The right outcome is null and position 4 + 1.
    b.store.m_read = 2;
    void* p = &b;
    b.store.GetDataInSitu(p, count);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(b.store.m_read, 5u);

    Borrowed c({1, 2, 3, 4});
    c.store.m_read = 1;
    std::vector<uint32_t> big(4);
    // Only three bytes are left after position 1, so no whole element is written and the small
    // target is enough.
    c.store.GetArray32(big.data(), 0x40000001u);  // 4 GB + 4 bytes: wraps in 32 bits
    EXPECT_EQ(c.store.m_read, 5u);
  }
}

TEST(CDataStore, DataInSitu) {
  CDataStore store;
  Fill(store, {1, 2, 3});
  void* p = nullptr;
  // The pointer leads into the store's own buffer, so there is nothing to free and it must not be
  // used after that buffer is gone.
  store.GetDataInSitu(p, 2);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(static_cast<uint8_t*>(p)[1], 2);
  // One byte is left for a request of two, so the result is null, not a pointer to a shorter
  // piece.
  store.GetDataInSitu(p, 2);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(store.m_read, 4u);
}

TEST(CDataStore, SetPatchesWrittenBytes) {
  CDataStore store;
  store.Put32(uint32_t{0}).Put8(uint8_t{7});
  // Overwrites the zero written first, the way a length field is filled in once it is known; the
  // size and the 7 behind it stay.
  store.Set32(0, uint32_t{0x11223344});
  EXPECT_EQ(store.m_size, 5u);
  EXPECT_EQ(Bytes(store), (std::vector<uint8_t>{0x44, 0x33, 0x22, 0x11, 7}));
  EXPECT_DEATH(store.Set32(store.m_size - 2, uint32_t{1}), "pos \\+ sizeof\\(val\\) <= m_size");
  EXPECT_DEATH(store.Set32(0xFFFFFFFEu, uint32_t{1}), "pos \\+ sizeof\\(val\\) <= m_size");
}

TEST(CDataStore, BorrowedBufferIsNeitherFetchedNorFreed) {
  uint8_t bytes[] = {5, 0, 0, 0};
  {
    CDataStore store;
    store.m_data = bytes;
    store.m_alloc = CDataStore::BORROWED;
    store.m_size = 4;
    store.m_read = 0;
    uint32_t v = 0;
    store.Get32(v);
    EXPECT_EQ(v, 5u);
    EXPECT_TRUE(store.IsRead());
    // Reset drops a borrowed buffer, whereas a buffer the store owns is kept for the next message.
    store.Reset();
    EXPECT_EQ(store.m_data, nullptr);
    EXPECT_EQ(store.m_alloc, 0u);
    EXPECT_FALSE(store.IsFinal());
    store.m_data = bytes;  // destroyed while borrowing: must not free
    store.m_alloc = CDataStore::BORROWED;
  }
  EXPECT_EQ(bytes[0], 5);
}

TEST(CDataStore, ResetKeepsBuffer) {
  CDataStore store;
  store.Put32(uint32_t{1});
  store.Finalize();
  uint8_t* data = store.m_data;
  store.Reset();
  EXPECT_EQ(store.m_data, data);
  EXPECT_EQ(store.m_alloc, 256u);
  EXPECT_EQ(store.m_size, 0u);
  EXPECT_FALSE(store.IsFinal());
}

TEST(CDataStore, DetachBuffer) {
  CDataStore store;
  store.PutString("abc");
  uint8_t* data = nullptr;
  uint32_t size = 0, alloc = 0;
  // The buffer now belongs to the caller, hence the SMemFree at the end; the store is left as if
  // new. No Finalize is needed first.
  store.DetachBuffer(&data, &size, &alloc);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(alloc, 256u);
  EXPECT_STREQ(reinterpret_cast<char*>(data), "abc");
  EXPECT_EQ(store.m_data, nullptr);
  EXPECT_EQ(store.m_alloc, 0u);
  EXPECT_EQ(store.m_size, 0u);
  EXPECT_FALSE(store.IsFinal());
  SMemFree(data, __FILE__, __LINE__, 0);
}

TEST(CDataStore, EmptyAndNullWrites) {
  CDataStore store;
  // Null is accepted with a count of 0, and no buffer is fetched for it.
  store.PutData(nullptr, 0);
  EXPECT_EQ(store.m_size, 0u);
  EXPECT_EQ(store.m_data, nullptr);
  store.PutString("");
  EXPECT_EQ(Bytes(store), std::vector<uint8_t>{0});
}

TEST(CDataStore, LargeBlockAndInPlaceFill) {
  std::vector<uint8_t> big(1000);
  for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i * 7);
  CDataStore store;
  store.PutData(big.data(), 1000);
  // 1000 bytes take four steps of 256.
  EXPECT_EQ(store.m_alloc, 1024u);
  EXPECT_EQ(Bytes(store), big);
  // A caller that wrote into the room behind the stream only advances the size.
  store.m_data[1000] = 0x42;
  // Source and destination are the same address. The 1024-byte buffer still has room, so it does
  // not move and the pointer stays valid during the call.
  store.PutData(store.m_data + 1000, 1);
  EXPECT_EQ(store.m_size, 1001u);
  EXPECT_EQ(store.m_data[1000], 0x42);
}

TEST(CDataStore, WideStringRoundTrip) {
  // 0xD83D and 0xDE00 are a surrogate pair, one character in two units, which becomes four UTF-8
  // bytes; 0x00E9 becomes two.
  const uint16_t text[] = {'A', 0x00E9, 0xD83D, 0xDE00, 0};
  CDataStore store;
  store.PutWideString(text);
  EXPECT_EQ(Bytes(store), (std::vector<uint8_t>{'A', 0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80, 0}));
  store.Put8(uint8_t{9});
  store.Finalize();
  uint16_t out[8];
  store.GetWideString(out, 8);
  EXPECT_EQ(memcmp(out, text, sizeof(text)), 0);
  // One, two and four bytes for the characters and one for the zero; the next field starts right
  // behind.
  EXPECT_EQ(store.m_read, 8u);
  uint8_t tail = 0;
  store.Get8(tail);
  EXPECT_EQ(tail, 9);
}

TEST(CDataStore, WideStringFailures) {
  struct Case {
    std::vector<uint8_t> stream;
    uint32_t maxChars;
  } cases[] = {
      {{'a', 'b', 'c', 0}, 3},  // no room for the zero
      {{'a', 'b'}, 8},          // no zero
      {{'a', 0xC3}, 8},         // cut inside a character
      {{}, 8},
  };
  for (const Case& c : cases) {
    CDataStore store;
    Fill(store, c.stream);
    uint16_t out[8] = {1, 1, 1};
    store.GetWideString(out, c.maxChars);
    // Units converted before the failure was found must not remain as a partial text.
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(store.m_read, store.m_size + 1);
  }
}

TEST(CDataStore, MisuseIsFatal) {
  // Each fatal statement runs in a child process, so this store stays usable and can be finalised
  // further down for the reading checks.
  CDataStore writing;
  uint32_t v;
  EXPECT_DEATH(writing.Get32(v), "IsFinal\\(\\)");
  void* p;
  EXPECT_DEATH(writing.GetDataInSitu(p, 1), "IsFinal\\(\\)");
  EXPECT_DEATH(writing.PutString(nullptr), "pval");
  EXPECT_DEATH(writing.PutData(nullptr, 1), "pval \\|\\| !count");
  writing.Finalize();
  EXPECT_DEATH(writing.Finalize(), "!IsFinal\\(\\)");
  EXPECT_DEATH(writing.Put8(uint8_t{1}), "!IsFinal\\(\\)");
  EXPECT_DEATH(writing.GetString(nullptr, 4), "pval \\|\\| !maxChars");
  EXPECT_DEATH(writing.GetData(nullptr, 4), "pval \\|\\| !count");
}

namespace {
// A store whose window is at most 16 bytes and which refuses to grow the whole
// block at once: writers must take long blocks in pieces.
class CWindowStore : public CDataStore {
public:
  int32_t FetchWrite(uint32_t pos, uint32_t bytes, uint8_t** data, uint32_t* base, uint32_t* alloc, const char* file,
                     int32_t line) override {
    // A result of 0 refuses the request, and the writer must then ask for less instead of giving
    // up. Granted requests go to the base class, which keeps the whole stream in one buffer, so
    // Bytes can compare all of it.
    if (bytes > 16) return 0;
    return CDataStore::FetchWrite(pos, bytes, data, base, alloc, file, line);
  }
};
}  // namespace

TEST(CDataStore, BoundedWindowTakesBlocksInPieces) {
  CWindowStore store;
  std::vector<uint8_t> big(100, 0x5A);
  // At no more than 16 bytes a time, 100 bytes need at least seven pieces.
  store.PutData(big.data(), 100);
  EXPECT_EQ(store.m_size, 100u);
  EXPECT_EQ(Bytes(store), big);
}
