// The name records: NameCache (a player's name, race, sex and class, keyed by the
// player's GUID) and PetNameCache (a pet's name and its time stamp, keyed by the pet
// number). Both keep their texts in fixed fields and own nothing; zero bytes are the
// empty record. Operations as the record caches use them (DBCache.h). Main thread only.
#pragma once

#include <cstdint>

class CDataStore;

#define DBREC_PLAYER_NAME_CHARS 48u

struct NameCache {
  static constexpr uint32_t RECORD_SIZE = 72;
  static constexpr uint32_t VERSION = 4;
  static constexpr uint32_t MAX_SERIALIZED = 8 + DBREC_PLAYER_NAME_CHARS + 3 * 4 + 1;

  char m_name[DBREC_PLAYER_NAME_CHARS];  // at most 47 characters; empty: none
  uint64_t m_guid;
  uint32_t m_race;   // ChrRaces id
  uint32_t m_sex;    // 0 male, 1 female, 2 neither
  uint8_t m_extra;   // carried, not interpreted
  uint32_t m_class;  // ChrClasses id

  // GUID, name (bounded by 48 bytes), race, sex, class, the extra byte.
  static void Read(NameCache* record, CDataStore* msg);
  static void Write(const NameCache* record, CDataStore* msg);
  // The name bounded by 48 bytes, then the numbers.
  static void Copy(NameCache* dest, const NameCache* source);
  static void Release(NameCache*) {}
};

struct PetNameCache {
  static constexpr uint32_t RECORD_SIZE = 56;
  static constexpr uint32_t VERSION = 1;
  static constexpr uint32_t MAX_SERIALIZED = 4 + DBREC_PLAYER_NAME_CHARS + 4;

  char m_name[DBREC_PLAYER_NAME_CHARS];  // at most 47 characters; empty: none
  uint32_t m_petNumber;
  uint32_t m_timestamp;  // compared with the pet's name time stamp

  // Pet number, name (bounded by 48 bytes), time stamp.
  static void Read(PetNameCache* record, CDataStore* msg);
  static void Write(const PetNameCache* record, CDataStore* msg);
  static void Copy(PetNameCache* dest, const PetNameCache* source);
  static void Release(PetNameCache*) {}
};
