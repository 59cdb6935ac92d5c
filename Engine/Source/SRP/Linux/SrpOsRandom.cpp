#include "SRP/SrpOsRandom.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

bool SrpOsRandom(void* buffer, uint32_t count) {
  uint8_t* out = static_cast<uint8_t*>(buffer);
  uint32_t filled = 0;
  while (filled < count) {
    // Flags 0: the urandom pool, blocking only until the kernel has seeded it.
    ssize_t got = getrandom(out + filled, count - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      // Nothing half-filled may be mistaken for randomness.
      memset(out, 0, count);
      return false;
    }
    filled += static_cast<uint32_t>(got);
  }
  return true;
}
