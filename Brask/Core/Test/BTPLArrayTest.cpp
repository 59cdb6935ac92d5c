/*
 * Checks the growth, copying and failure rules of the array templates through the capacities,
 * element counts and storage pointers they report. The growable array rounds its capacity to a
 * step that depends on element size, while the fixed array holds exactly what it is asked for.
 * Element lifetimes are followed with a type that counts its live objects in a static, so a test
 * using it must bring that count back to zero for the next one. The death tests match the text of
 * the fatal messages.
 */
#include "BTPLArray.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The growth step depends on the element size, so these two types exist only for their sizeof.
struct Bytes40 {
  char bytes[40];
};
struct Bytes28 {
  char bytes[28];
};

// Counts live objects and carries a heap-owning member, so a lost or doubled
// construction shows in the count and under the sanitizers.
struct Tracked {
  // Shared by all tests and arrays. Every constructor adds one, the move constructor included,
  // because a moved-from object is still destroyed and takes one off again; assignment leaves the
  // count alone.
  static int s_live;
  Tracked() : text("init") { ++s_live; }
  explicit Tracked(const char* t) : text(t) { ++s_live; }
  Tracked(const Tracked& other) : text(other.text) { ++s_live; }
  Tracked(Tracked&& other) : text(std::move(other.text)) { ++s_live; }
  Tracked& operator=(const Tracked&) = default;
  ~Tracked() { --s_live; }
  std::string text;
};
int Tracked::s_live = 0;

TEST(TSGrowableArray, ReserveRoundsToTheGrowthStep) {
  TSGrowableArray<uint32_t> small;
  // Five is rounded up to the power of two 8. That is still below the cap of 64 for four-byte
  // elements, so no step is fixed and Chunk stays 0.
  small.Reserve(5, true);
  EXPECT_EQ(small.Capacity(), 8u);
  EXPECT_EQ(small.Chunk(), 0u);
  EXPECT_EQ(small.Count(), 0u);

  TSGrowableArray<uint32_t> capped;
  capped.Reserve(64, true);
  EXPECT_EQ(capped.Capacity(), 64u);
  EXPECT_EQ(capped.Chunk(), 64u);
  capped.SetCount(65);
  EXPECT_EQ(capped.Capacity(), 128u);
  // Reserve counts on top of the elements already there: 65 + 135 = 200, which rounds up to 256 in
  // steps of 64.
  capped.Reserve(200 - 65, true);
  EXPECT_EQ(capped.Capacity(), 256u);

  TSGrowableArray<uint32_t> exact;
  exact.Reserve(5, false);
  EXPECT_EQ(exact.Capacity(), 5u);
}

TEST(TSGrowableArray, StepIsPowerOfTwoBelowTheCap) {
  // need -> capacity for 40-byte elements (cap 8) and 28-byte elements (cap 9).
  struct Case {
    // Below the cap the capacity is the next power of two, from the cap on a multiple of it. A
    // need of 9 gives 2 * 8 = 16 for 40-byte elements but exactly 9 for 28-byte ones, and a need
    // of 17 gives 24 and 18.
    uint32_t need, capacity40, capacity28;
  } cases[] = {{1, 1, 1}, {3, 4, 4}, {5, 8, 8}, {7, 8, 8}, {8, 8, 8}, {9, 16, 9}, {10, 16, 18}, {17, 24, 18}};
  for (const Case& c : cases) {
    TSGrowableArray<Bytes40> a40;
    a40.SetCount(c.need);
    EXPECT_EQ(a40.Capacity(), c.capacity40) << c.need;
    TSGrowableArray<Bytes28> a28;
    a28.SetCount(c.need);
    EXPECT_EQ(a28.Capacity(), c.capacity28) << c.need;
  }
  TSGrowableArray<Bytes40> grown;
  grown.SetCount(8);
  EXPECT_EQ(grown.Chunk(), 8u);
  grown.SetCount(9);
  EXPECT_EQ(grown.Capacity(), 16u);
  TSGrowableArray<unsigned char> bytes;
  bytes.SetCount(300);
  EXPECT_EQ(bytes.Capacity(), 512u);
  EXPECT_EQ(bytes.Chunk(), 256u);
}

// The capacities an array takes while elements are appended one at a time.
template <class T>
std::vector<uint32_t> CapacitiesWhileAppending(uint32_t count) {
  TSGrowableArray<T> array;
  std::vector<uint32_t> capacities;
  for (uint32_t i = 0; i < count; ++i) {
    array.New();
    // Records a capacity only when it changes, so the result is the list of growth stages and not
    // one entry per append.
    if (capacities.empty() || capacities.back() != array.Capacity()) capacities.push_back(array.Capacity());
  }
  return capacities;
}

TEST(TSGrowableArray, AppendingDoublesTheCapacityInWholeSteps) {
  // The last stage is 512 because append 257 doubles 256. For the 28-byte elements below, append 9
  // doubles 8 to 16, which rounds up to 18.
  EXPECT_EQ(CapacitiesWhileAppending<uint32_t>(300), (std::vector<uint32_t>{1, 2, 4, 8, 16, 32, 64, 128, 256, 512}));
  // The step of 28-byte elements settles at 9, so each doubling is rounded to it.
  EXPECT_EQ(CapacitiesWhileAppending<Bytes28>(40), (std::vector<uint32_t>{1, 2, 4, 8, 18, 36, 72}));
  EXPECT_EQ(CapacitiesWhileAppending<Bytes40>(40), (std::vector<uint32_t>{1, 2, 4, 8, 16, 32, 64}));
}

TEST(TSGrowableArray, GrowthEdges) {
  TSGrowableArray<uint32_t> empty;
  empty.Reserve(0);
  empty.SetCount(0);
  EXPECT_EQ(empty.Capacity(), 0u);
  EXPECT_EQ(empty.Ptr(), nullptr);

  TSGrowableArray<uint32_t> one;
  *one.New() = 7;
  EXPECT_EQ(one.Count(), 1u);
  EXPECT_EQ(one.Capacity(), 1u);
  EXPECT_EQ(one[0], 7u);

  // An exact reservation is kept until it is full; the next append doubles it,
  // rounded up to the step of 64.
  TSGrowableArray<uint32_t> reserved;
  // With false the request is taken exactly. Append 101 then doubles 100 to 200, and the next
  // multiple of 64 is 256.
  reserved.Reserve(100, false);
  EXPECT_EQ(reserved.Capacity(), 100u);
  const uint32_t* storage = reserved.Ptr();
  for (uint32_t i = 0; i < 100; ++i) *reserved.New() = i;
  EXPECT_EQ(reserved.Ptr(), storage);
  *reserved.New() = 100;
  EXPECT_EQ(reserved.Capacity(), 256u);
  // An exact request also counts from the current elements: 101 + 200 = 301.
  reserved.Reserve(200, false);
  EXPECT_EQ(reserved.Capacity(), 301u);
  for (uint32_t i = 0; i <= 100; ++i) EXPECT_EQ(reserved[i], i);

  // A million appends move the elements once per doubling, and keep them.
  TSGrowableArray<uint32_t> large;
  // A power of two, so the final capacity equals the count. Going from 1 to 2^20 takes 21
  // allocations, the first one included; the check allows fewer because a block may grow in place.
  const uint32_t count = 1u << 20;
  uint32_t moves = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t* before = large.Ptr();
    *large.New() = i;
    if (large.Ptr() != before) ++moves;
  }
  EXPECT_EQ(large.Count(), count);
  EXPECT_EQ(large.Capacity(), count);
  EXPECT_LE(moves, 21u);
  uint32_t wrong = 0;
  for (uint32_t i = 0; i < count; ++i) wrong += large[i] != i;
  EXPECT_EQ(wrong, 0u);
}

TEST(TSGrowableArray, ShrinkingKeepsCapacityAndDestroysElements) {
  {
    TSGrowableArray<Tracked> array;
    array.SetCount(6);
    EXPECT_EQ(Tracked::s_live, 6);
    array[5].text = "last";
    array.SetCount(2);
    EXPECT_EQ(array.Count(), 2u);
    EXPECT_EQ(array.Capacity(), 8u);
    EXPECT_EQ(Tracked::s_live, 2);
    // Growing again within the kept capacity must construct new elements, so the old "last" may
    // not show through.
    array.SetCount(6);
    EXPECT_EQ(array[5].text, "init");
  }
  EXPECT_EQ(Tracked::s_live, 0);
}

TEST(TSGrowableArray, GrowthKeepsElements) {
  {
    TSGrowableArray<Tracked> array;
    for (int i = 0; i < 100; ++i) array.New()->text = std::to_string(i);
    // Exactly 100 also means that each growth destroyed the objects it moved from.
    EXPECT_EQ(Tracked::s_live, 100);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(array[i].text, std::to_string(i));
  }
  EXPECT_EQ(Tracked::s_live, 0);

  // Arrays of arrays keep the inner storage across growth.
  TSGrowableArray<TSGrowableArray<int>> nested;
  for (int i = 0; i < 40; ++i) *nested.New()->New() = i;
  for (int i = 0; i < 40; ++i) EXPECT_EQ(nested[i][0], i);
}

// A plain int has no constructor to set it, so zeros here show that SetCount initialises the
// elements and does not just raise the count.
TEST(TSGrowableArray, NewElementsAreValueInitialised) {
  TSGrowableArray<int> array;
  array.SetCount(10);
  for (uint32_t i = 0; i < array.Count(); ++i) EXPECT_EQ(array[i], 0);
}

TEST(TSFixedArray, SetCountGivesExactCapacityAndZeroFrees) {
  TSFixedArray<int> array;
  array.SetCount(3);
  EXPECT_EQ(array.Capacity(), 3u);
  EXPECT_EQ(array.Count(), 3u);
  array[2] = 7;
  array.SetCount(5);
  EXPECT_EQ(array.Capacity(), 5u);
  EXPECT_EQ(array[2], 7);
  // Unlike the growable array, the fixed one gives storage back when it shrinks.
  array.SetCount(1);
  EXPECT_EQ(array.Capacity(), 1u);
  array.SetCount(0);
  EXPECT_EQ(array.Capacity(), 0u);
  EXPECT_EQ(array.Ptr(), nullptr);
}

TEST(TSFixedArray, ReallocateBelowCountDropsElements) {
  {
    TSFixedArray<Tracked> array;
    array.SetCount(4);
    // Reallocate sets the capacity, and the count has to follow when it no longer fits: the last
    // two of four elements are destroyed.
    array.Reallocate(2);
    EXPECT_EQ(array.Count(), 2u);
    EXPECT_EQ(array.Capacity(), 2u);
    EXPECT_EQ(Tracked::s_live, 2);
    array.Reallocate(0);
    EXPECT_EQ(array.Ptr(), nullptr);
    EXPECT_EQ(Tracked::s_live, 0);
  }
  EXPECT_EQ(Tracked::s_live, 0);
}

TEST(TSGrowableArray, AssignmentCopiesExactlyAndTakesTheStep) {
  TSGrowableArray<Tracked> source;
  source.SetCount(70);  // fixes the step at 8 (sizeof(Tracked) is 32 or more)
  source[69].text = "tail";
  TSGrowableArray<Tracked> target;
  target.SetCount(3);
  target = source;
  EXPECT_EQ(target.Count(), 70u);
  // The copy takes exactly 70 and not the 72 that the step of 8 would give, though it does take
  // over the step itself.
  EXPECT_EQ(target.Capacity(), 70u);
  EXPECT_EQ(target.Chunk(), source.Chunk());
  EXPECT_EQ(target[69].text, "tail");
  // 70 in each array; the three elements target held before must be gone.
  EXPECT_EQ(Tracked::s_live, 140);

  // Self-assignment must leave the elements alone; freeing the target first would destroy the
  // source as well.
  target = *&target;
  EXPECT_EQ(target[69].text, "tail");

  TSGrowableArray<Tracked> empty;
  target = empty;
  EXPECT_EQ(target.Count(), 0u);
  EXPECT_EQ(target.Capacity(), 0u);
  EXPECT_EQ(target.Ptr(), nullptr);

  TSGrowableArray<Tracked> copy(source);
  EXPECT_EQ(copy[69].text, "tail");
}

TEST(TSFixedArray, ClearFreesEverything) {
  TSGrowableArray<Tracked> array;
  array.SetCount(9);
  array.Clear();
  EXPECT_EQ(Tracked::s_live, 0);
  EXPECT_EQ(array.Count(), 0u);
  EXPECT_EQ(array.Capacity(), 0u);
  EXPECT_EQ(array.Ptr(), nullptr);
}

TEST(TSFixedArray, TagsNameTheElementType) {
  TSFixedArray<int> plain;
  // Without a tag the name is that of the element type and the line number is -2; a tag spells the
  // name from its four characters, the highest byte first.
  EXPECT_STREQ(plain.MemFileName(), typeid(int).name());
  EXPECT_EQ(plain.MemLineNo(), -2);
  TSGrowableArray_<unsigned char, 0x53424947 /* 'SBIG' */, 102> big;
  EXPECT_STREQ(big.MemFileName(), "SBIG");
  EXPECT_EQ(big.MemLineNo(), 102);
  const TSFixedArray<unsigned char>& base = big;
  EXPECT_STREQ(base.MemFileName(), "SBIG");
}

TEST(TSFixedArrayDeathTest, IndexAtCountIsFatal) {
  TSGrowableArray<int> array;
  array.SetCount(3);
  // The "i" is what GCC and Clang return for typeid(int).name(), so this pattern depends on the
  // compiler. The parentheses are escaped because the text is a regular expression.
  EXPECT_DEATH(array[3], "i:-2: index \\(0x00000003\\), array size \\(0x00000003\\)");
  TSFixedArray<int> empty;
  EXPECT_DEATH(empty.Index(0), "index \\(0x00000000\\), array size \\(0x00000000\\)");
  TSFixedArray_<int, 0x54455354 /* 'TEST' */, 7> tagged;
  tagged.SetCount(2);
  EXPECT_DEATH(tagged[0x10], "TEST:7: index \\(0x00000010\\), array size \\(0x00000002\\)");
}

TEST(TSFixedArrayDeathTest, OversizedArrayIsFatal) {
  TSGrowableArray<Bytes40> array;
  // 0x08000000 elements of 40 bytes make 0x140000000 bytes. Cut to 32 bits that would look like a
  // harmless 0x40000000, so the size must be checked before it is narrowed.
  EXPECT_DEATH(array.Reserve(0x08000000, false), "Brask/H/BTPL:[0-9]+: bytes <= UINT32_MAX");
}

}  // namespace
