// The guild record (GuildStats_C): a guild's name, its ten rank names and the five
// values of its tabard emblem; and the two services built on the guild cache. The
// record keeps its texts in fixed fields and owns nothing; zero bytes are the empty
// record. Main thread only.
#pragma once

#include <cstdint>

class CDataStore;

#define DBREC_GUILD_NAME_CHARS 96u
#define DBREC_GUILD_RANK_CHARS 64u
#define NUM_GUILD_RANKS 10u

struct GuildStats_C {
  static constexpr uint32_t RECORD_SIZE = 760;
  static constexpr uint32_t VERSION = 1;
  static constexpr uint32_t MAX_SERIALIZED =
      4 + DBREC_GUILD_NAME_CHARS + NUM_GUILD_RANKS * DBREC_GUILD_RANK_CHARS + 5 * 4;

  uint32_t m_guildId;
  char m_name[DBREC_GUILD_NAME_CHARS];  // empty: no such guild
  char m_rankNames[NUM_GUILD_RANKS][DBREC_GUILD_RANK_CHARS];
  int32_t m_emblemStyle;  // -1 (in any of the five): no tabard design
  int32_t m_emblemColor;
  int32_t m_borderStyle;
  int32_t m_borderColor;
  int32_t m_backgroundColor;

  // Id, name, the ten rank names, the five emblem values; msg must not be null.
  static void Read(GuildStats_C* record, CDataStore* msg);
  // The same order; msg must not be null.
  static void Write(const GuildStats_C* record, CDataStore* msg);
  // All 760 bytes.
  static void Copy(GuildStats_C* dest, const GuildStats_C* source);
  static void Release(GuildStats_C*) {}
};

static_assert(sizeof(GuildStats_C) == GuildStats_C::RECORD_SIZE, "the guild record is 760 bytes");

// (key, GUID, user argument, found) as the record caches call back.
typedef int32_t (*GUILDEMBLEMCALLBACK)(uint32_t guildId, const uint64_t* guid, uintptr_t userArg, int32_t found);

// Asks the guild cache for the guild's record (requesting it when a callback is
// given, which later receives the guild id and this GUID) and sets the five outputs
// to -1. True, with the five emblem values copied out, when the record is held and
// none of its values is -1.
bool GuildCacheGetEmblem(uint64_t guid, uint32_t guildId, GUILDEMBLEMCALLBACK callback, int32_t* emblemStyle,
                         int32_t* emblemColor, int32_t* borderStyle, int32_t* borderColor, int32_t* backgroundColor);

// The price of designing a tabard, in the unit of the player's money.
uint32_t GuildTabardCreationCost();
