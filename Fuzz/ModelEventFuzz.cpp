// libFuzzer harness of the model callbacks of units: every input is a run of
// records, each a selector byte, then for a model event a name length byte, the
// name, a position (three floats) and the event's argument, for an animation end or
// request a u32 animation id (and a bone byte), fed to a living creature and the
// active player; a selector with bit 0x40 feeds an area effect (a dynamic object)
// an event or a sequence end instead. Any crash, hang or sanitizer report is a
// fault. The objects are made anew for every input.
//
// Built and run briefly (15 s) by the tests.
#include <cstdint>
#include <cstring>
#include <string>

#include "CGDynamicObject_C.h"
#include "ObjectClasses.h"
#include "ObjectFuzzMirror.h"
#include "ObjectMgrClient.h"
#include "UnitAnimation.h"
#include "UpdateBuilder.h"

namespace {

using namespace objfuzz;

const uint64_t kPlayer = 0x0000000000000007ull;
const uint64_t kCreature = 0xF130000000000100ull;
const uint64_t kArea = 0xF100000000000300ull;

void MakeUnits() {
  using namespace testupdate;
  Move stand;
  stand.z = 0.5f;
  Bytes update =
      Update({Create(kPlayer, 4, stand, {{20, 100}, {26, 100}}, 0x1), Create(kCreature, 3, stand, {{20, 50}, {26, 50}}),
              Create(kArea, 6, stand, {{OBJECT_FIELD_WORDS + DYNAMICOBJECT_WORD_SPELLID, 1}})},
             false);
  Bytes message = Message(169, update);
  Dispatch(169, message.b.data() + 2, message.b.size() - 2);
}

CGUnit_C* Unit(uint8_t which) {
  CGObject_C* object = ClntObjMgrFindObject(which & 1 ? kPlayer : kCreature);
  return object && object->IsA(TYPEMASK_UNIT) ? static_cast<CGUnit_C*>(object) : nullptr;
}

template <class T>
T Take(const uint8_t*& data, size_t& size) {
  T value{};
  size_t n = size < sizeof(T) ? size : sizeof(T);
  memcpy(&value, data, n);
  data += n;
  size -= n;
  return value;
}

// An event's name (up to 7 bytes) and position from the input.
NQuorrel::C3Vector TakeEvent(const uint8_t*& data, size_t& size, std::string* name) {
  size_t length = Take<uint8_t>(data, size) % 8;
  if (length > size) length = size;
  name->assign(reinterpret_cast<const char*>(data), length);
  data += length;
  size -= length;
  NQuorrel::C3Vector position;
  position.x = Take<float>(data, size);
  position.y = Take<float>(data, size);
  position.z = Take<float>(data, size);
  return position;
}

// One unit model event: its name and position from the input.
void FeedUnitEvent(const uint8_t*& data, size_t& size, CGUnit_C* unit) {
  std::string name;
  NQuorrel::C3Vector position = TakeEvent(data, size, &name);
  UnitOnModelEvent(unit, name.c_str(), position, Take<int32_t>(data, size));
}

// The area effect's callbacks: an event of the input's name and position, or
// the end of a sequence.
void FeedAreaEvent(const uint8_t*& data, size_t& size, uint8_t selector) {
  void* user = reinterpret_cast<void*>(uintptr_t(kArea));
  if (selector & 1) {
    DynamicObjectOnSequenceDone(nullptr, user);
    return;
  }
  std::string name;
  NQuorrel::C3Vector position = TakeEvent(data, size, &name);
  DynamicObjectHandleAnimEvent(name.c_str(), position, user, 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartHome("ModelEventFuzz");
  StartMirror();
  atexit(StopMirror);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MakeUnits();
  while (size >= 1) {
    uint8_t selector = Take<uint8_t>(data, size);
    if (selector & 0x40) {
      FeedAreaEvent(data, size, selector);
      continue;
    }
    CGUnit_C* unit = Unit(selector >> 7);
    switch (selector & 3) {
      case 0: FeedUnitEvent(data, size, unit); break;
      case 1:
        if (unit) unit->OnAnimationComplete(Take<uint32_t>(data, size));
        break;
      case 2: {
        uint32_t animation = Take<uint32_t>(data, size);
        uint8_t bone = Take<uint8_t>(data, size);
        if (unit) unit->RequestAnimation(animation, bone);
        break;
      }
      default:
        if (unit) {
          unit->UpdateWaterRipples(Take<uint8_t>(data, size));
          unit->UpdateFrame();
        }
        break;
    }
    g_now += 97;
  }
  ClntObjMgrFreeAllObjects();
  ClntObjMgrRegisterHandlers();
  return 0;
}
