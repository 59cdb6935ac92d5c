/*
 * Fits the interface's field handlers to the object mirror's callback: the mirror is given one
 * shared function, and the real handler travels as its parameter.
 */
#include "GameUIFieldHandlers.h"

#include "ObjectMirror.h"

namespace {

// The mirror's handler, the interface's function as its parameter.
int32_t InterfaceFieldHandler(uint64_t guid, uint32_t offset, uint32_t, const void* oldBytes, void* param) {
  return reinterpret_cast<GAMEUIFIELDHANDLER>(param)(guid, offset, oldBytes);
}

}  // namespace

void GameUIAddFieldHandler(uint64_t guid, uint32_t block, uint32_t offset, uint32_t bytes, GAMEUIFIELDHANDLER handler) {
  ClntObjMgrAddObjectFieldHandler(guid, block, offset, bytes, InterfaceFieldHandler, reinterpret_cast<void*>(handler),
                                  0);
}

void GameUIRemoveFieldHandler(uint64_t guid, uint32_t block, uint32_t offset, GAMEUIFIELDHANDLER handler) {
  // Function and parameter must match the add call; the parameter alone tells handlers on the same
  // field apart.
  ClntObjMgrRemoveObjectFieldHandler(guid, block, offset, InterfaceFieldHandler, reinterpret_cast<void*>(handler));
}
