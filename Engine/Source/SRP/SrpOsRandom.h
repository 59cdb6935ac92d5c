// The operating system's source of unpredictable bytes, for seeding the login's
// random generator. Any thread; no state of its own.
#pragma once

#include <cstdint>

// Fills count bytes from the kernel's random source (waiting, at most once per
// process, until that source has been initialised). Returns true when every byte
// was filled; false when the system refused, in which case the buffer holds no
// usable bytes and must not seed anything.
bool SrpOsRandom(void* buffer, uint32_t count);
