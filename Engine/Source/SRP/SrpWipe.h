// Clearing secrets (passwords, their hashes, session keys, digest contexts that
// saw them) so that they do not linger in freed or reused memory.
#pragma once

#include <cstdint>

// Sets count bytes to zero in a way the compiler may not drop as a dead store.
// buffer may be null only when count is 0.
void SrpWipe(void* buffer, uint32_t count);
