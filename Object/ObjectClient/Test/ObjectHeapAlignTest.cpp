// Objects of every type from the object heaps: each aligned for its class, over more
// than a block of them (the first and the last element of a block included), and
// none overlapping another.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "CGObject_C.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"

using namespace testupdate;

namespace {

struct TypeCase {
  uint8_t typeId;
  size_t align;
};
const TypeCase kTypes[] = {
    {1, alignof(CGItem_C)},       {2, alignof(CGContainer_C)},     {3, alignof(CGUnit_C)},   {4, alignof(CGPlayer_C)},
    {5, alignof(CGGameObject_C)}, {6, alignof(CGDynamicObject_C)}, {7, alignof(CGCorpse_C)},
};
// More than the largest block (256 items), so every type fills one block and opens the next.
constexpr uint32_t kPerType = 300;
constexpr uint32_t kPerMessage = 50;

TEST(ObjectHeapAlign, EveryObjectIsAlignedForItsClass) {
  NetClient client;
  objtest::EnterWorld(&client);
  for (const TypeCase& type : kTypes) {
    SCOPED_TRACE(int(type.typeId));
    const uint64_t base = 0xF130000000000000ull | uint64_t(type.typeId) << 24;
    for (uint32_t first = 0; first < kPerType; first += kPerMessage) {
      std::vector<Bytes> blocks;
      for (uint32_t i = first; i < first + kPerMessage; ++i)
        blocks.push_back(Create(base + i, type.typeId, Move(), {{OBJECT_FIELD_ENTRY, i}}));
      objtest::DispatchUpdate(&client, blocks);
    }
    for (uint32_t i = 0; i < kPerType; ++i) {
      CGObject_C* object = ClntObjMgrFindObject(base + i);
      ASSERT_NE(object, nullptr) << i;
      EXPECT_EQ(reinterpret_cast<uintptr_t>(object) % type.align, 0u) << "object " << i << " at " << object;
      // Every object keeps its own fields: no element overlaps the next.
      EXPECT_EQ(object->m_obj[OBJECT_FIELD_ENTRY], i);
      EXPECT_EQ(object->GetGUID(), base + i);
    }
  }
  objtest::LeaveWorld();
  // The loopback scenario that may run next moves on the host's clock.
  MovementSetClock(nullptr);
}

}  // namespace
