#include "Base/CDataStoreReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A finalised store holding bytes.
struct Message {
  CDataStore store;
  explicit Message(const std::string& bytes) {
    store.PutData(bytes.data(), uint32_t(bytes.size()));
    store.Finalize();
  }
};

TEST(CDataStoreReader, TheFirstFieldPastTheEndEndsTheReading) {
  Message m(std::string("\x01\x00\x00\x00\x02\x03", 6));
  CDataStoreReader in(&m.store);
  EXPECT_EQ(in.U32(), 1u);
  EXPECT_TRUE(in.Ok());
  EXPECT_EQ(in.U32(), 0u);  // two bytes left
  EXPECT_FALSE(in.Ok());
  // The bytes left are not read after the cut field.
  EXPECT_EQ(in.U8(), 0u);
  EXPECT_EQ(m.store.BytesLeft(), 2u);
}

TEST(CDataStoreReader, TextsAreCutToTheirBufferAndNeedTheirZero) {
  struct Case {
    std::string bytes;
    uint32_t size;
    const char* text;
    bool ok;
  };
  const Case cases[] = {
      {std::string("abcdef\0\x07", 8), 4, "abc", true},  // cut, then the next field
      {std::string("ab\0\x07", 4), 8, "ab", true},
      {std::string("\0\x07", 2), 8, "", true},
      {std::string("abc", 3), 8, "abc", false},  // no zero: the reading ends
      {std::string("", 0), 8, "", false},
  };
  for (const Case& c : cases) {
    Message m(c.bytes);
    CDataStoreReader in(&m.store);
    char text[8];
    std::memset(text, 'x', sizeof(text));
    in.Text(text, c.size);
    EXPECT_STREQ(text, c.text) << c.bytes;
    EXPECT_EQ(in.Ok(), c.ok) << c.bytes;
    if (c.ok) {
      EXPECT_EQ(in.U8(), 7u) << c.bytes;
    }
  }
}

TEST(CDataStoreReader, ACountOfRecordsPastTheMessageEndsTheReading) {
  Message m(std::string(24, '\0'));
  CDataStoreReader in(&m.store);
  EXPECT_TRUE(in.Records(2, 12));
  EXPECT_TRUE(in.Ok());
  // The product does not wrap.
  EXPECT_FALSE(in.Records(0xFFFFFFFFu, 12));
  EXPECT_FALSE(in.Ok());
}

}  // namespace
