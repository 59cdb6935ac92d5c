// Process-wide option values of the base library.
#include "SOption.h"

#include <cstring>

#include "SErr.h"

namespace {

// Index 0 is unused so the option numbers index directly; option 6 uses two words.
uint32_t s_option[12];
uint32_t s_counter6[2];

// Size in bytes of an option's value, 0 for a number outside 1 to 11.
uint32_t OptionSize(uint32_t option) {
  if (option < 1 || option > 11) return 0;
  return option == 6 ? 8 : 4;
}

}  // namespace

int32_t SOptionGetValue(uint32_t option, void* optval, uint32_t* optlen) {
  BRASK_VALIDATE(optval, "optval");
  BRASK_VALIDATE(optlen, "optlen");
  SErrSetLastError(87);
  uint32_t size = OptionSize(option);
  if (!size || *optlen < size) return 0;
  if (option == 6)
    memcpy(optval, s_counter6, 8);
  else
    memcpy(optval, &s_option[option == 8 ? 9 : option], 4);
  *optlen = size;
  SErrSetLastError(0);
  return 1;
}

int32_t SOptionSetValue(uint32_t option, const void* optval, uint32_t optlen) {
  BRASK_VALIDATE(optval, "optval");
  SErrSetLastError(87);
  uint32_t size = OptionSize(option);
  if (!size || option == 8 || optlen != size) return 0;
  if (option == 6) {
    memcpy(s_counter6, optval, 8);
  } else {
    uint32_t value;
    memcpy(&value, optval, 4);
    if (option == 2 && (value == 0 || (value & (value - 1)))) return 0;
    if (option >= 9) value = value != 0;
    s_option[option] = value;
  }
  SErrSetLastError(0);
  return 1;
}

void SOptionCountFirst() { ++s_counter6[0]; }

void SOptionCountSecond() { ++s_counter6[1]; }

bool SOptionPositionalFormat() { return s_option[SOPTION_POSITIONAL_FORMAT] != 0; }

bool SOptionCheckArchiveCrc() { return s_option[SOPTION_CHECK_ARCHIVE_CRC] != 0; }
