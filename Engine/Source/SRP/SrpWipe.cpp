#include "SRP/SrpWipe.h"

void SrpWipe(void* buffer, uint32_t count) {
  // Stores through a volatile pointer are observable behaviour and stay in place.
  volatile uint8_t* bytes = static_cast<volatile uint8_t*>(buffer);
  for (uint32_t i = 0; i < count; ++i) bytes[i] = 0;
}
