// Values blocks of many shapes against the plain rule: every sent word takes its value
// (a create block for a live object zeroes the others), and a handler is called, with
// its old bytes, when a word of its range was sent (any, for such a create block) and
// its bytes changed. The mirror only looks at the words a block can reach; the cases
// put ranges across mask words, bit words and the object's end, and masks longer than
// their last sent word.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "CGObject_C.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectMirror.h"
#include "ObjectTestUtil.h"
#include "UnitTestTables.h"

using namespace testupdate;

namespace {

const uint64_t kPlayer = 0x0000000000000007ull;
const uint64_t kUnit = 0xF130000000000100ull;

// A range by absolute word: per type at a level, or on one object (guid not 0).
struct Range {
  const char* name;
  uint64_t guid;
  uint32_t level;
  uint32_t word;
  uint32_t byte;  // 0..3 within the word
  uint32_t bytes;
  uint32_t Offset() const { return (word - ObjectLevelByteBase(level) / 4) * 4 + byte; }
  uint32_t Start() const { return word * 4 + byte; }
};

// One word each: the walks' shortcut for classes without wider ranges.
const Range kNarrow[] = {
    {"hp", 0, 3, 20, 0, 4},    {"half", 0, 3, 21, 2, 2},  {"w31", 0, 3, 31, 0, 4},           {"w32", 0, 3, 32, 0, 4},
    {"w63", 0, 3, 63, 0, 4},   {"w64", 0, 3, 64, 0, 4},   {"scale", kUnit, 0, 4, 0, 4},      {"p255", 0, 4, 255, 0, 4},
    {"p256", 0, 4, 256, 0, 4}, {"p855", 0, 4, 855, 0, 4}, {"own127", kPlayer, 3, 127, 1, 2},
};
// Ranges of several words, from the middle of a word, across boundaries and to the end.
const Range kWide[] = {
    {"odd", 0, 3, 22, 1, 6},   {"x32", 0, 3, 30, 0, 16},         {"x64", 0, 3, 62, 0, 16},
    {"p180", 0, 4, 180, 0, 8}, {"x256", 0, 4, 254, 0, 16},       {"x832", 0, 4, 830, 0, 16},
    {"end", 0, 4, 853, 0, 12}, {"own44", kPlayer, 3, 44, 0, 64}, {"ownx", kUnit, 3, 95, 0, 24},
};

struct Call {
  std::string name;
  uint64_t guid;
  uint32_t offset;
  std::vector<uint8_t> old;
  bool operator<(const Call& o) const {
    return std::tie(name, guid, offset, old) < std::tie(o.name, o.guid, o.offset, o.old);
  }
  bool operator==(const Call& o) const {
    return std::tie(name, guid, offset, old) == std::tie(o.name, o.guid, o.offset, o.old);
  }
};
std::vector<Call> s_calls;

int32_t Record(uint64_t guid, uint32_t offset, uint32_t bytes, const void* old, void* param) {
  const uint8_t* b = static_cast<const uint8_t*>(old);
  s_calls.push_back({static_cast<const char*>(param), guid, offset, std::vector<uint8_t>(b, b + bytes)});
  return 0;
}

std::ostream& operator<<(std::ostream& out, const Call& c) {
  out << c.name << "@" << std::hex << c.guid << "+" << c.offset << " old";
  for (uint8_t b : c.old) out << " " << uint32_t(b);
  return out << std::dec;
}

class ObjectValuesTest : public ::testing::Test {
protected:
  void SetUp() override {
    s_calls.clear();
    UnitTestLoadTables();
    objtest::EnterWorld(&m_client);
    Update({Create(kPlayer, 4, Move(), {{6 + 14, 10}}, 0x1), Create(kUnit, 3, Move(), {{6 + 14, 10}})});
    // Only the ranges under test: the program's own handlers would act on the values.
    MirrorFreeTypeHandlers();
  }
  void TearDown() override { objtest::LeaveWorld(); }
  void Update(const std::vector<Bytes>& blocks) { objtest::DispatchUpdate(&m_client, blocks, false); }

  void Register(const Range& r) {
    m_ranges.push_back(r);
    if (r.guid)
      ClntObjMgrAddObjectFieldHandler(r.guid, r.level, r.Offset(), r.bytes, Record, const_cast<char*>(r.name), 0);
    else
      ClntObjMgrAddTypeFieldHandler(r.level, r.Offset(), r.bytes, Record, const_cast<char*>(r.name), 0);
  }

  static std::vector<uint32_t> Data(uint64_t guid) {
    CGObject_C* o = ClntObjMgrFindObject(guid);
    return std::vector<uint32_t>(o->m_obj, o->m_obj + o->m_fieldWords);
  }

  // The calls the plain rule expects of one block for guid: before and after are the
  // object's words, sent the words its block sent (all of them for a create block).
  void Expect(uint64_t guid, uint32_t typeId, const std::vector<uint32_t>& before, const std::vector<uint32_t>& after,
              const std::vector<bool>& sent, std::vector<Call>* calls) const {
    uint32_t limit = uint32_t(before.size()) * 4;
    for (const Range& r : m_ranges) {
      if (r.guid ? r.guid != guid : !ObjectClassHasLevel(typeId, r.level)) continue;
      if (r.Start() >= limit) continue;
      uint32_t bytes = std::min(r.bytes, limit - r.Start());
      bool reached = false;
      for (uint32_t w = r.word; w <= (r.Start() + bytes - 1) / 4; ++w) reached = reached || sent[w];
      const uint8_t* b = reinterpret_cast<const uint8_t*>(before.data()) + r.Start();
      const uint8_t* a = reinterpret_cast<const uint8_t*>(after.data()) + r.Start();
      if (reached && memcmp(a, b, bytes) != 0)
        calls->push_back({r.name, guid, r.Offset(), std::vector<uint8_t>(b, b + r.bytes)});
    }
  }

  // Seeded messages of a values block for the player and a values or create block for
  // the unit, each checked against the plain rule.
  void Sweep(uint32_t seed, uint32_t messages) {
    std::mt19937 random(seed);
    // Values that often repeat and differ in one byte or half-word only.
    const uint32_t kValues[] = {0, 1, 0x100, 0x10000, 0x1000000, 0xFFFFFFFFu};
    std::vector<uint32_t> hot;  // the ranges' words and their neighbours
    for (const Range& r : m_ranges)
      for (uint32_t w = r.word ? r.word - 1 : 0; w <= r.word + (r.byte + r.bytes + 3) / 4; ++w) hot.push_back(w);
    for (uint32_t m = 0; m < messages; ++m) {
      bool recreate = random() % 4 == 0;
      Fields fields[2];
      const uint64_t guids[2] = {kPlayer, kUnit};
      const uint32_t types[2] = {4, 3};
      std::vector<uint32_t> before[2], expected[2];
      std::vector<bool> sent[2];
      for (int k = 0; k < 2; ++k) {
        before[k] = Data(guids[k]);
        uint32_t words = uint32_t(before[k].size());
        for (uint32_t n = random() % 6; n; --n) {
          uint32_t w = random() % 2 ? hot[random() % hot.size()] : uint32_t(random() % words);
          if (w >= 2 && w < words) fields[k][w] = kValues[random() % 6];  // the GUID stays
        }
        sent[k].assign(words, k == 1 && recreate);
        expected[k] = before[k];
        if (k == 1 && recreate) std::fill(expected[k].begin() + 2, expected[k].end(), 0u);
        for (auto& f : fields[k]) {
          sent[k][f.first] = true;
          expected[k][f.first] = f.second;
        }
      }
      // A mask as long as its last sent word, or longer.
      auto values = [&](int k) {
        uint32_t needed = fields[k].empty() ? 0 : fields[k].rbegin()->first / 32 + 1;
        Bytes o;
        o.u8(0).u64(guids[k]).add(MaskAndValues(fields[k], int(needed + random() % (28 - needed))));
        return o;
      };
      s_calls.clear();
      Update({values(0), recreate ? Create(kUnit, 3, Move(), fields[1]) : values(1)});
      std::vector<Call> want;
      for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(Data(guids[k]), expected[k]) << "message " << m << " object " << k;
        Expect(guids[k], types[k], before[k], expected[k], sent[k], &want);
      }
      std::sort(want.begin(), want.end());
      std::sort(s_calls.begin(), s_calls.end());
      ASSERT_EQ(s_calls, want) << "message " << m << (recreate ? " (unit re-created)" : "");
    }
  }

  NetClient m_client;
  std::vector<Range> m_ranges;
};

}  // namespace

TEST_F(ObjectValuesTest, OneWordRangesFollowThePlainRule) {
  for (const Range& r : kNarrow) Register(r);
  Sweep(1, 400);
}

TEST_F(ObjectValuesTest, WideRangesFollowThePlainRule) {
  for (const Range& r : kNarrow) Register(r);
  for (const Range& r : kWide) Register(r);
  Sweep(2, 400);
}

TEST_F(ObjectValuesTest, SeveralRangesAtOneWordFollowThePlainRule) {
  Register(kNarrow[0]);
  Register({"hp2", 0, 3, 20, 0, 4});
  Register({"hpown", kUnit, 3, 20, 0, 8});
  Sweep(3, 100);
}
