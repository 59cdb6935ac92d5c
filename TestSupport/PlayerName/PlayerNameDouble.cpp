/*
 * Answers fourteen wrapped PlayerName calls from a table of function pointers that a test sets.
 * The linker sends a caller of a wrapped function to its __wrap_ name here, which looks up its own
 * entry in the shared table and calls it, or calls the __real_ name when the entry is null. The
 * choice is made per entry and at call time, so a test can replace one answer and keep the others.
 * The table is static and stays in force until it is set again, so a test should set null when it
 * ends, or the next one inherits its answers.
 */
#include "PlayerNameDouble.h"

namespace {

// Zero-initialised, so before the first set the wrappers go to the program's own functions.
PLAYERNAMEDOUBLE s_double = {};

}  // namespace

// The table is copied, so the caller's struct may be a local. A set replaces the whole table:
// entries of an earlier one are not merged in, and an entry left null goes back to the program's
// answer.
void PlayerNameDoubleSet(const PLAYERNAMEDOUBLE* calls) { s_double = calls ? *calls : PLAYERNAMEDOUBLE{}; }

// The linker's names of the wrapped functions (see CMakeLists.txt); __real_ is the
// program's own.
extern "C" {

// The part after __real_ or __wrap_ must be the exact mangled C++ name, as in
// 19PlayerNameUnitModel, where 19 is the length of the name and P8CGUnit_C its pointer parameter.
// The extern "C" block keeps these names from being mangled a second time. A changed parameter
// type in PlayerName.h changes the mangled name, so the declaration, the wrapper and the linker's
// option must follow together. The return type is not part of the name, so a mismatch there links
// without complaint.
HMODEL __real__Z19PlayerNameUnitModelP8CGUnit_C(CGUnit_C* unit);
uint32_t __real__Z28PlayerNameUnitMountDisplayIdP8CGUnit_C(CGUnit_C* unit);
bool __real__Z28PlayerNameAttachmentPositionP8HMODEL__jPN8NQuorrel8C3VectorE(HMODEL model, uint32_t attachment,
                                                                             NQuorrel::C3Vector* position);
void __real__Z19PlayerNameAddGeosetP8HMODEL__PKN8NQuorrel8C3VectorEPvPj(HMODEL model,
                                                                        const NQuorrel::C3Vector* position,
                                                                        void* record, uint32_t* geosetId);
void __real__Z27PlayerNameSetGeosetPositionP8HMODEL__jPKN8NQuorrel8C3VectorE(HMODEL model, uint32_t geosetId,
                                                                             const NQuorrel::C3Vector* position);
void __real__Z22PlayerNameRemoveGeosetP8HMODEL__j(HMODEL model, uint32_t geosetId);
void __real__Z22PlayerNameReleaseModelP8HMODEL__(HMODEL model);
bool __real__Z27PlayerNameUnitSelectableForP8CGUnit_Cj(CGUnit_C* unit, uint32_t mode);
void __real__Z26PlayerNameUnitSetNameShownP8CGUnit_Cb(CGUnit_C* unit, bool shown);
bool __real__Z23PlayerNameUnitNameColorP8CGUnit_CPj(CGUnit_C* unit, uint32_t* argb);
uint32_t __real__Z22PlayerNameUnitNameTextP8CGUnit_CjjPcj(CGUnit_C* unit, uint32_t playerMask, uint32_t unitMask,
                                                          char* buffer, uint32_t size);
const NQuorrel::C44Matrix* __real__Z20PlayerNameViewMatrixv();
uint32_t __real__Z19PlayerNameTickCountv();
uintptr_t __real__Z20PlayerNameCreateFlagv();

// The entry's pointer decides, not its result: a getModel that returns null gives the caller a
// null model and does not fall back to the unit's real one.
HMODEL __wrap__Z19PlayerNameUnitModelP8CGUnit_C(CGUnit_C* unit) {
  return s_double.getModel ? s_double.getModel(unit) : __real__Z19PlayerNameUnitModelP8CGUnit_C(unit);
}

uint32_t __wrap__Z28PlayerNameUnitMountDisplayIdP8CGUnit_C(CGUnit_C* unit) {
  return s_double.getMountDisplayId ? s_double.getMountDisplayId(unit)
                                    : __real__Z28PlayerNameUnitMountDisplayIdP8CGUnit_C(unit);
}

// Nothing is written to position here. The function that answers has to fill it in.
bool __wrap__Z28PlayerNameAttachmentPositionP8HMODEL__jPN8NQuorrel8C3VectorE(HMODEL model, uint32_t attachment,
                                                                             NQuorrel::C3Vector* position) {
  return s_double.getAttachmentPosition
             ? s_double.getAttachmentPosition(model, attachment, position)
             : __real__Z28PlayerNameAttachmentPositionP8HMODEL__jPN8NQuorrel8C3VectorE(model, attachment, position);
}

// With the entry set, the program's own add does not run, so the double must store through
// geosetId whatever id the caller is to see. Add, move and remove are chosen separately: a table
// that sets addCustomGeoset but not removeCustomGeoset lets an id made up by the test reach the
// program's own remove.
void __wrap__Z19PlayerNameAddGeosetP8HMODEL__PKN8NQuorrel8C3VectorEPvPj(HMODEL model,
                                                                        const NQuorrel::C3Vector* position,
                                                                        void* record, uint32_t* geosetId) {
  if (s_double.addCustomGeoset)
    s_double.addCustomGeoset(model, position, record, geosetId);
  else
    __real__Z19PlayerNameAddGeosetP8HMODEL__PKN8NQuorrel8C3VectorEPvPj(model, position, record, geosetId);
}

void __wrap__Z27PlayerNameSetGeosetPositionP8HMODEL__jPKN8NQuorrel8C3VectorE(HMODEL model, uint32_t geosetId,
                                                                             const NQuorrel::C3Vector* position) {
  if (s_double.setCustomGeosetPosition)
    s_double.setCustomGeosetPosition(model, geosetId, position);
  else
    __real__Z27PlayerNameSetGeosetPositionP8HMODEL__jPKN8NQuorrel8C3VectorE(model, geosetId, position);
}

void __wrap__Z22PlayerNameRemoveGeosetP8HMODEL__j(HMODEL model, uint32_t geosetId) {
  if (s_double.removeCustomGeoset)
    s_double.removeCustomGeoset(model, geosetId);
  else
    __real__Z22PlayerNameRemoveGeosetP8HMODEL__j(model, geosetId);
}

// One of the two runs, not both: a double that merely records the call leaves the model unreleased
// by it.
void __wrap__Z22PlayerNameReleaseModelP8HMODEL__(HMODEL model) {
  if (s_double.releaseModel)
    s_double.releaseModel(model);
  else
    __real__Z22PlayerNameReleaseModelP8HMODEL__(model);
}

bool __wrap__Z27PlayerNameUnitSelectableForP8CGUnit_Cj(CGUnit_C* unit, uint32_t mode) {
  return s_double.isSelectableFor ? s_double.isSelectableFor(unit, mode)
                                  : __real__Z27PlayerNameUnitSelectableForP8CGUnit_Cj(unit, mode);
}

void __wrap__Z26PlayerNameUnitSetNameShownP8CGUnit_Cb(CGUnit_C* unit, bool shown) {
  if (s_double.setNameShown)
    s_double.setNameShown(unit, shown);
  else
    __real__Z26PlayerNameUnitSetNameShownP8CGUnit_Cb(unit, shown);
}

bool __wrap__Z23PlayerNameUnitNameColorP8CGUnit_CPj(CGUnit_C* unit, uint32_t* argb) {
  return s_double.getNameColor ? s_double.getNameColor(unit, argb)
                               : __real__Z23PlayerNameUnitNameColorP8CGUnit_CPj(unit, argb);
}

// The buffer and its size pass through unchecked, so the double itself must stay within size.
uint32_t __wrap__Z22PlayerNameUnitNameTextP8CGUnit_CjjPcj(CGUnit_C* unit, uint32_t playerMask, uint32_t unitMask,
                                                          char* buffer, uint32_t size) {
  return s_double.formatNameText
             ? s_double.formatNameText(unit, playerMask, unitMask, buffer, size)
             : __real__Z22PlayerNameUnitNameTextP8CGUnit_CjjPcj(unit, playerMask, unitMask, buffer, size);
}

// The pointer is handed on without a copy, so a double's matrix must outlive the caller's use of
// it; a static one does.
const NQuorrel::C44Matrix* __wrap__Z20PlayerNameViewMatrixv() {
  return s_double.getViewMatrix ? s_double.getViewMatrix() : __real__Z20PlayerNameViewMatrixv();
}

uint32_t __wrap__Z19PlayerNameTickCountv() {
  return s_double.getTickCount ? s_double.getTickCount() : __real__Z19PlayerNameTickCountv();
}

uintptr_t __wrap__Z20PlayerNameCreateFlagv() {
  return s_double.getCreateFlag ? s_double.getCreateFlag() : __real__Z20PlayerNameCreateFlagv();
}

}  // extern "C"
