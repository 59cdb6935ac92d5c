// The interface harnesses' active player: a player of the object mirror's harness
// manager (ObjectFuzzMirror.h), as the server creates the client's own.
#pragma once

#include <cstdint>

#include "ObjectFuzzMirror.h"
#include "UpdateBuilder.h"

namespace objfuzz {

// The active player: the server's creation of the client's own player (the update
// builder's look), in place of every object before it.
inline void CreateActivePlayer(uint64_t guid) {
  ClntObjMgrFreeAllObjects();
  ClntObjMgrRegisterHandlers();
  const testupdate::Bytes player = testupdate::Create(guid, 4, testupdate::Move(), {}, 0x1);
  const testupdate::Bytes message = testupdate::Message(169, testupdate::Update({player}, false));
  Dispatch(169, message.b.data() + 2, message.b.size() - 2);
}

}  // namespace objfuzz
