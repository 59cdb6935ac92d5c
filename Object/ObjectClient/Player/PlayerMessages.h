// The player module's message registrations: every server message the module handles,
// with its handler, set on entering the world and cleared in the same order on leaving.
#pragma once

#include <cstdint>

#include "Net/Opcodes.h"

void PlayerRegisterMessages();
void PlayerUnregisterMessages();

// The registration table, in registration order (for the tests and the fuzzer).
uint32_t PlayerMessageCount();
NETMESSAGE PlayerMessageOpcode(uint32_t index);
