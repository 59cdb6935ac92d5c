/*
 * Lets a test replace, one by one, the five questions the minimap's party code asks about the
 * player, the pet, positions, names and the map. Each wrapper tests its table entry at call time
 * and falls back to the real function, which the linker provides under the __real_ name.
 */
#include "MinimapPartyDouble.h"

namespace {

MINIMAPPARTYDOUBLE s_double = {};

}  // namespace

void MinimapPartyDoubleSet(const MINIMAPPARTYDOUBLE* calls) { s_double = calls ? *calls : MINIMAPPARTYDOUBLE{}; }

// The linker's names of the wrapped functions (see CMakeLists.txt); __real_ is the
// program's own.
extern "C" {

bool __real__Z27MinimapPartyHasActivePlayerv();
uint64_t __real__Z19MinimapPartyPetGUIDv();
// The m in this symbol stands for unsigned long, which is what uint64_t is on 64-bit Linux. Where
// it is unsigned long long the letter is y, and the wrap would not match.
bool __real__Z26MinimapPartyObjectPositionmPN8NQuorrel8C3VectorE(uint64_t guid, NQuorrel::C3Vector* position);
const char* __real__Z16MinimapPartyNamemb(uint64_t guid, bool pet);
int32_t __real__Z24MinimapPartyCurrentMapIdv();

bool __wrap__Z27MinimapPartyHasActivePlayerv() {
  return s_double.hasActivePlayer ? s_double.hasActivePlayer() : __real__Z27MinimapPartyHasActivePlayerv();
}

uint64_t __wrap__Z19MinimapPartyPetGUIDv() {
  return s_double.getPetGUID ? s_double.getPetGUID() : __real__Z19MinimapPartyPetGUIDv();
}

bool __wrap__Z26MinimapPartyObjectPositionmPN8NQuorrel8C3VectorE(uint64_t guid, NQuorrel::C3Vector* position) {
  return s_double.getObjectPosition ? s_double.getObjectPosition(guid, position)
                                    : __real__Z26MinimapPartyObjectPositionmPN8NQuorrel8C3VectorE(guid, position);
}

const char* __wrap__Z16MinimapPartyNamemb(uint64_t guid, bool pet) {
  return s_double.getName ? s_double.getName(guid, pet) : __real__Z16MinimapPartyNamemb(guid, pet);
}

int32_t __wrap__Z24MinimapPartyCurrentMapIdv() {
  return s_double.getCurrentMapId ? s_double.getCurrentMapId() : __real__Z24MinimapPartyCurrentMapIdv();
}

}  // extern "C"
