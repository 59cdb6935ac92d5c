// The component's dressing calls, wrapped by the linker (CMakeLists.txt names their
// symbols): the test's answer, or the component's own.
#include "UnitComponentDouble.h"

namespace {

// All entries start null, so calls go to the component until a table is installed.
UNITCOMPONENTDOUBLE s_table = {};

}  // namespace

// The table is replaced as a whole: an entry null in the new one goes back to the component, even
// if the former table answered it.
void UnitComponentDoubleInstall(const UNITCOMPONENTDOUBLE* table) { s_table = table ? *table : UNITCOMPONENTDOUBLE{}; }

extern "C" {

// With the linker's wrap option, references to a symbol go to __wrap_ plus its name, and __real_
// plus its name reaches the original. The names are C++ manglings spelled out, hence extern "C": m
// is unsigned long (the guid), j unsigned int, b bool. Changing a parameter type changes the
// mangling, so these names and the linker's list must follow.
bool __real__Z27UnitComponentFinishTexturesm(uint64_t guid);
void __real__Z24UnitComponentSetHandItemmjPK18ItemDisplayInfoRecjbb(uint64_t guid, uint32_t componentSlot,
                                                                    const ItemDisplayInfoRec* item, uint32_t sheathType,
                                                                    bool sheathed, bool shield);
void __real__Z27UnitComponentSetItemDisplaymjj(uint64_t guid, uint32_t index, uint32_t displayId);
void __real__Z23UnitComponentShowQuivermj(uint64_t guid, uint32_t displayId);

// The table is looked up at each call, so installing one takes effect at once.
bool __wrap__Z27UnitComponentFinishTexturesm(uint64_t guid) {
  return s_table.finishTextures ? s_table.finishTextures(guid) : __real__Z27UnitComponentFinishTexturesm(guid);
}

void __wrap__Z24UnitComponentSetHandItemmjPK18ItemDisplayInfoRecjbb(uint64_t guid, uint32_t componentSlot,
                                                                    const ItemDisplayInfoRec* item, uint32_t sheathType,
                                                                    bool sheathed, bool shield) {
  // The test's function runs instead of the component's, not before it.
  if (s_table.setHandItem)
    s_table.setHandItem(guid, componentSlot, item, sheathType, sheathed, shield);
  else
    __real__Z24UnitComponentSetHandItemmjPK18ItemDisplayInfoRecjbb(guid, componentSlot, item, sheathType, sheathed,
                                                                   shield);
}

void __wrap__Z27UnitComponentSetItemDisplaymjj(uint64_t guid, uint32_t index, uint32_t displayId) {
  if (s_table.setItemDisplay)
    s_table.setItemDisplay(guid, index, displayId);
  else
    __real__Z27UnitComponentSetItemDisplaymjj(guid, index, displayId);
}

void __wrap__Z23UnitComponentShowQuivermj(uint64_t guid, uint32_t displayId) {
  if (s_table.showQuiver)
    s_table.showQuiver(guid, displayId);
  else
    __real__Z23UnitComponentShowQuivermj(guid, displayId);
}

}  // extern "C"
