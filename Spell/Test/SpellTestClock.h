// The spell tests' clock: the tick count the spell code reads, set by hand.
#pragma once

#include <cstdint>

#include "Base/CDataStore.h"
#include "Net/Opcodes.h"

// Replaces the program's clock; the tick count reads ms from now on.
void SpellTestSetTicks(uint32_t ms);
void SpellTestRestoreClock();

// Runs a message handler on a body written by fill.
template <class FILL>
int32_t SpellTestDispatch(int32_t (*handler)(void*, NETMESSAGE, uint32_t, CDataStore*), NETMESSAGE opcode,
                          uint32_t time, FILL fill) {
  CDataStore msg;
  fill(msg);
  msg.Finalize();
  return handler(nullptr, opcode, time, &msg);
}
