/*
 * Gives each handler the header lists a body, all of them going through one helper that marks the
 * message read.
 */
#include "PlayerPendingHandlers.h"

#include "Base/CDataStore.h"
#include "SErr.h"

namespace {

// With the header's groups empty the list below expands to nothing, so no call remains; hence
// maybe_unused.
[[maybe_unused]] int32_t TakeWhole(CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  msg->m_read = msg->m_size;
  return 1;
}

}  // namespace

#define PLAYER_PENDING_BODY(name) \
  int32_t name(void*, NETMESSAGE, uint32_t, CDataStore* msg) { return TakeWhole(msg); }
PLAYER_PENDING_HANDLERS(PLAYER_PENDING_BODY)
