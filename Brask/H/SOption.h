// Process-wide switches of the base library, numbered 1 to 11, read and set with
// an explicit value size. Option 8 reads option 9's word and cannot be set;
// option 6 is two 32-bit counters (8 bytes); every other option is one 32-bit
// word. Options 9 (check archive data against stored checksums), 10 (format
// through the positional format engine) and 11 are stored as 0 or 1. All start at
// 0. No lock: options are set during start-up and read afterwards.
#pragma once

#include <cstdint>

// The option numbers callers pass by name.
enum SOPTIONID : uint32_t {
  SOPTION_CHECK_ARCHIVE_CRC = 9,   // check archive data against the stored checksums
  SOPTION_POSITIONAL_FORMAT = 10,  // format through the positional format engine
  SOPTION_11 = 11,                 // stored only; the client sets it at start-up
};

// Copies the option's value to optval and its size to *optlen. Returns 0 (values
// untouched) for an unknown option or when *optlen is below the option's size.
// optval and optlen must be non-null.
int32_t SOptionGetValue(uint32_t option, void* optval, uint32_t* optlen);
// Stores the option's value. Returns 0 (nothing changed) for an unknown option,
// option 8, optlen other than the option's size, or option 2 not a non-zero power
// of two. optval must be non-null.
int32_t SOptionSetValue(uint32_t option, const void* optval, uint32_t optlen);

// Add 1 to the first / second counter of option 6.
void SOptionCountFirst();
void SOptionCountSecond();

// Fast reads for the library's own users.
bool SOptionPositionalFormat();  // option 10
bool SOptionCheckArchiveCrc();   // option 9
