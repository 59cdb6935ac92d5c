// A small record kind for the cache template's tests: a number and an owned text,
// with a count of releases.
#pragma once

#include <cstdint>

class CDataStore;

struct TESTRECORD {
  static constexpr uint32_t RECORD_SIZE = 12;
  static constexpr uint32_t VERSION = 7;
  static constexpr uint32_t MAX_SERIALIZED = 4 + 32;

  uint32_t m_value;
  char* m_text;  // owned copy, null when empty

  // u32 value, text of at most 31 characters.
  static void Read(TESTRECORD* record, CDataStore* msg);
  static void Write(const TESTRECORD* record, CDataStore* msg);
  static void Copy(TESTRECORD* dest, const TESTRECORD* source);
  static void Release(TESTRECORD* record);

  static int s_releases;  // releases of records that owned a text
};
