// Damaged copies of the tuft's model: every truncation and a thousand copies with one
// word changed to a count of 0, one more or less, all ones, or a size past the end.
// Each is refused with one message or read within its bytes; none ends the program
// (the sanitizer build runs these too).
#include <gtest/gtest.h>

#include <cstring>

#include "DetailDoodadFixture.h"

namespace {

struct Outcome {
  bool accepted;
  size_t messages;
};

Outcome Parse(const std::vector<uint8_t>& bytes, size_t before) {
  CDetailDoodadData data;
  data.m_fileName = "Test\\Tuft.mdx";
  // A block of the exact size, so that a read past it is caught.
  std::vector<uint8_t> exact(bytes);
  bool accepted = data.ParseModel(exact.empty() ? nullptr : exact.data(), uint32_t(exact.size()));
  if (accepted) {
    const CDetailDoodadGeom* geom = data.m_geom;
    for (uint32_t i = 0; i < geom->m_indices.Count(); ++i) EXPECT_LT(geom->m_indices[i], geom->m_vertices.Count());
  }
  data.Unload();
  return {accepted, DetailDoodadTest::Messages().size() - before};
}

size_t Find(const std::vector<uint8_t>& bytes, const char* tag) {
  for (size_t i = 0; i + 4 <= bytes.size(); ++i)
    if (std::memcmp(&bytes[i], tag, 4) == 0) return i;
  ADD_FAILURE() << tag;
  return 0;
}

}  // namespace

TEST_F(DetailDoodadTest, EveryTruncationOfTheTuftIsRefusedWithOneMessage) {
  const std::vector<uint8_t> whole = DetailTestModel();
  for (size_t n = 0; n < whole.size(); ++n) {
    // The index padding after the last index may go.
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + long(n));
    size_t before = Messages().size();
    Outcome o = Parse(cut, before);
    if (n + 8 < whole.size()) {
      EXPECT_FALSE(o.accepted) << n;
      EXPECT_EQ(1u, o.messages) << n;
    }
  }
}

TEST_F(DetailDoodadTest, CorruptedCountsAndSizesAreRefusedOrReadWithinTheFile) {
  const std::vector<uint8_t> whole = DetailTestModel();
  const uint32_t values[] = {0, 1, 0xFFFFFFFFu, 0x7FFFFFFFu, uint32_t(whole.size()), uint32_t(whole.size() * 4)};
  uint32_t seed = 12345;
  uint32_t refused = 0;
  for (int copy = 0; copy < 1000; ++copy) {
    seed = seed * 1664525u + 1013904223u;
    size_t at = (seed >> 8) % (whole.size() / 4) * 4;
    uint32_t word;
    std::memcpy(&word, &whole[at], 4);
    uint32_t kind = (seed >> 4) % 8;
    uint32_t value = kind < 6 ? values[kind] : kind == 6 ? word + 1 : word - 1;
    std::vector<uint8_t> bad(whole);
    std::memcpy(&bad[at], &value, 4);
    size_t before = Messages().size();
    Outcome o = Parse(bad, before);
    if (!o.accepted) {
      ++refused;
      EXPECT_EQ(1u, o.messages) << "offset " << at << " value " << value;
    }
  }
  EXPECT_GT(refused, 40u) << "the counts and sizes are checked";
}

TEST_F(DetailDoodadTest, EachCountAndSizeOfTheTuftIsChecked) {
  const std::vector<uint8_t> whole = DetailTestModel();
  const size_t texs = Find(whole, "TEXS"), geos = Find(whole, "GEOS");
  const size_t header = geos + 12;  // tag, length, geoset count
  const size_t firstIndex = header + 64 + 8 * 48 + 16;
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
    uint32_t bytes;  // 2 for an index
  };
  const Case cases[] = {
      {"magic", 0, 0x58444C4D, 4},
      {"no textures", texs + 4, 0, 4},
      {"two textures", texs + 4, 536, 4},
      {"a texture and a byte", texs + 4, 269, 4},
      {"texture section past the end", texs + 4, 0xFFFFFFF0u, 4},
      {"geoset section past the end", geos + 4, uint32_t(whole.size()), 4},
      {"geoset section too short", geos + 4, 60, 4},
      {"no geosets", geos + 8, 0, 4},
      {"two geosets", geos + 8, 2, 4},
      {"no vertices", header + 36, 0, 4},
      {"one vertex more", header + 36, 9, 4},
      {"all-ones vertices", header + 36, 0xFFFFFFFFu, 4},
      {"no batch", header + 44, 0, 4},
      {"two batches", header + 44, 2, 4},
      {"indices past the section", header + 52, 12 + 9, 4},
      {"all-ones indices", header + 52, 0xFFFFFFFFu, 4},
      {"an index past the vertices", firstIndex + 2, 8, 2},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad(whole);
    std::memcpy(&bad[c.at], &c.value, c.bytes);
    size_t before = Messages().size();
    Outcome o = Parse(bad, before);
    EXPECT_FALSE(o.accepted) << c.what;
    EXPECT_EQ(1u, o.messages) << c.what;
  }
}
