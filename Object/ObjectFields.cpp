/*
 * Turns the field rows of each object level into flat per-word tables for every object class, so
 * that a word index in an object yields its level, its descriptor and its slot in the mirror, a
 * compact numbering of the watched words. A class is laid out as the object level, then a parent
 * level if it has one, then its own. The layouts are built once, on the first lookup or by an
 * explicit MirrorInitialize, and then only read. The row counts, word counts and watch ranges are
 * separate tables that must change together with the rows. The quest log functions at the end
 * stand apart and pack counts and flags into one word.
 */
#include "ObjectFields.h"

#include "SErr.h"

namespace {

// Field tables of the eight levels, shared with the server.
const FIELD_DESCRIPTOR s_rows[] = {
    // OBJECT
    {"OBJECT_FIELD_GUID", 0, 2, FT_GUID, 0x1},
    {"OBJECT_FIELD_TYPE", 2, 1, FT_INT, 0x1},
    {"OBJECT_FIELD_ENTRY", 3, 1, FT_INT, 0x1},
    {"OBJECT_FIELD_SCALE_X", 4, 1, FT_FLOAT, 0x1},
    {"OBJECT_FIELD_PADDING", 5, 1, FT_INT, 0x1},
    // ITEM
    {"ITEM_FIELD_OWNER", 0, 2, FT_GUID, 0x1},
    {"ITEM_FIELD_CONTAINED", 2, 2, FT_GUID, 0x1},
    {"ITEM_FIELD_CREATOR", 4, 2, FT_GUID, 0x1},
    {"ITEM_FIELD_GIFTCREATOR", 6, 2, FT_GUID, 0x1},
    {"ITEM_FIELD_STACK_COUNT", 8, 1, FT_INT, 0x14},
    {"ITEM_FIELD_DURATION", 9, 1, FT_INT, 0x14},
    {"ITEM_FIELD_SPELL_CHARGES", 10, 5, FT_INT, 0x14},
    {"ITEM_FIELD_FLAGS", 15, 1, FT_TWO_SHORT, 0x1},
    {"ITEM_FIELD_ENCHANTMENT", 16, 21, FT_INT, 0x1},
    {"ITEM_FIELD_PROPERTY_SEED", 37, 1, FT_INT, 0x1},
    {"ITEM_FIELD_RANDOM_PROPERTIES_ID", 38, 1, FT_INT, 0x1},
    {"ITEM_FIELD_ITEM_TEXT_ID", 39, 1, FT_INT, 0x4},
    // CONTAINER
    {"CONTAINER_FIELD_NUM_SLOTS", 0, 1, FT_INT, 0x1},
    {"CONTAINER_ALIGN_PAD", 1, 1, FT_BYTES, 0x0},
    {"CONTAINER_FIELD_SLOT_1", 2, 40, FT_GUID, 0x1},
    // UNIT
    {"UNIT_FIELD_CHARM", 0, 2, FT_GUID, 0x1},
    {"UNIT_FIELD_SUMMON", 2, 2, FT_GUID, 0x1},
    {"UNIT_FIELD_CHARMEDBY", 4, 2, FT_GUID, 0x1},
    {"UNIT_FIELD_SUMMONEDBY", 6, 2, FT_GUID, 0x1},
    {"UNIT_FIELD_CREATEDBY", 8, 2, FT_GUID, 0x1},
    {"UNIT_FIELD_TARGET", 10, 2, FT_GUID, 0x1},
    {"UNIT_FIELD_CHANNEL_OBJECT", 12, 2, FT_GUID, 0x1},
    {"UNIT_FIELD_HEALTH", 14, 1, FT_INT, 0x100},
    {"UNIT_FIELD_POWER1", 15, 1, FT_INT, 0x1},
    {"UNIT_FIELD_POWER2", 16, 1, FT_INT, 0x1},
    {"UNIT_FIELD_POWER3", 17, 1, FT_INT, 0x1},
    {"UNIT_FIELD_POWER4", 18, 1, FT_INT, 0x1},
    {"UNIT_FIELD_POWER5", 19, 1, FT_INT, 0x1},
    {"UNIT_FIELD_MAXHEALTH", 20, 1, FT_INT, 0x100},
    {"UNIT_FIELD_MAXPOWER1", 21, 1, FT_INT, 0x1},
    {"UNIT_FIELD_MAXPOWER2", 22, 1, FT_INT, 0x1},
    {"UNIT_FIELD_MAXPOWER3", 23, 1, FT_INT, 0x1},
    {"UNIT_FIELD_MAXPOWER4", 24, 1, FT_INT, 0x1},
    {"UNIT_FIELD_MAXPOWER5", 25, 1, FT_INT, 0x1},
    {"UNIT_FIELD_LEVEL", 26, 1, FT_INT, 0x1},
    {"UNIT_FIELD_FACTIONTEMPLATE", 27, 1, FT_INT, 0x1},
    {"UNIT_FIELD_BYTES_0", 28, 1, FT_BYTES, 0x1},
    {"UNIT_VIRTUAL_ITEM_SLOT_DISPLAY", 29, 3, FT_INT, 0x1},
    {"UNIT_VIRTUAL_ITEM_INFO", 32, 6, FT_BYTES, 0x1},
    {"UNIT_FIELD_FLAGS", 38, 1, FT_INT, 0x1},
    {"UNIT_FIELD_AURA", 39, 56, FT_INT, 0x1},
    {"UNIT_FIELD_AURALEVELS", 95, 10, FT_BYTES, 0x1},
    {"UNIT_FIELD_AURAAPPLICATIONS", 105, 10, FT_BYTES, 0x1},
    {"UNIT_FIELD_AURAFLAGS", 115, 7, FT_BYTES, 0x1},
    {"UNIT_FIELD_AURASTATE", 122, 1, FT_INT, 0x1},
    {"UNIT_FIELD_BASEATTACKTIME", 123, 2, FT_INT, 0x1},
    {"UNIT_FIELD_BOUNDINGRADIUS", 125, 1, FT_FLOAT, 0x1},
    {"UNIT_FIELD_COMBATREACH", 126, 1, FT_FLOAT, 0x1},
    {"UNIT_FIELD_WEAPONREACH", 127, 1, FT_FLOAT, 0x1},
    {"UNIT_FIELD_DISPLAYID", 128, 1, FT_INT, 0x1},
    {"UNIT_FIELD_MOUNTDISPLAYID", 129, 1, FT_INT, 0x1},
    {"UNIT_FIELD_MINDAMAGE", 130, 1, FT_FLOAT, 0x26},
    {"UNIT_FIELD_MAXDAMAGE", 131, 1, FT_FLOAT, 0x26},
    {"UNIT_FIELD_BYTES_1", 132, 1, FT_BYTES, 0x1},
    {"UNIT_FIELD_PETNUMBER", 133, 1, FT_INT, 0x1},
    {"UNIT_FIELD_PET_NAME_TIMESTAMP", 134, 1, FT_INT, 0x1},
    {"UNIT_FIELD_PETEXPERIENCE", 135, 1, FT_INT, 0x4},
    {"UNIT_FIELD_PETNEXTLEVELEXP", 136, 1, FT_INT, 0x4},
    {"UNIT_DYNAMIC_FLAGS", 137, 1, FT_INT, 0x100},
    {"UNIT_CHANNEL_SPELL", 138, 1, FT_INT, 0x1},
    {"UNIT_MOD_CAST_SPEED", 139, 1, FT_INT, 0x1},
    {"UNIT_CREATED_BY_SPELL", 140, 1, FT_INT, 0x1},
    {"UNIT_NPC_FLAGS", 141, 1, FT_INT, 0x1},
    {"UNIT_NPC_EMOTESTATE", 142, 1, FT_INT, 0x1},
    {"UNIT_TRAINING_POINTS", 143, 1, FT_TWO_SHORT, 0x4},
    {"UNIT_FIELD_STAT0", 144, 1, FT_INT, 0x6},
    {"UNIT_FIELD_STAT1", 145, 1, FT_INT, 0x6},
    {"UNIT_FIELD_STAT2", 146, 1, FT_INT, 0x6},
    {"UNIT_FIELD_STAT3", 147, 1, FT_INT, 0x6},
    {"UNIT_FIELD_STAT4", 148, 1, FT_INT, 0x6},
    {"UNIT_FIELD_RESISTANCES", 149, 7, FT_INT, 0x26},
    {"UNIT_FIELD_ATTACKPOWER", 156, 1, FT_INT, 0x6},
    {"UNIT_FIELD_BASE_MANA", 157, 1, FT_INT, 0x6},
    // PLAYER
    {"PLAYER_SELECTION", 0, 2, FT_GUID, 0x1},
    {"PLAYER_DUEL_ARBITER", 2, 2, FT_GUID, 0x1},
    {"PLAYER_GUILDID", 4, 1, FT_INT, 0x1},
    {"PLAYER_GUILDRANK", 5, 1, FT_INT, 0x1},
    {"PLAYER_BYTES", 6, 1, FT_BYTES, 0x1},
    {"PLAYER_BYTES_2", 7, 1, FT_BYTES, 0x1},
    {"PLAYER_BYTES_3", 8, 1, FT_BYTES, 0x1},
    {"PLAYER_DUEL_TEAM", 9, 1, FT_INT, 0x1},
    {"PLAYER_GUILD_TIMESTAMP", 10, 1, FT_INT, 0x1},
    {"PLAYER_FIELD_PAD_0", 11, 1, FT_INT, 0x0},
    {"PLAYER_FIELD_INV_SLOT_HEAD", 12, 46, FT_GUID, 0x1},
    {"PLAYER_FIELD_PACK_SLOT_1", 58, 32, FT_GUID, 0x2},
    {"PLAYER_FIELD_BANK_SLOT_1", 90, 48, FT_GUID, 0x2},
    {"PLAYER_FIELD_BANKBAG_SLOT_1", 138, 12, FT_GUID, 0x2},
    {"PLAYER_FARSIGHT", 150, 2, FT_GUID, 0x2},
    {"PLAYER__FIELD_COMBO_TARGET", 152, 2, FT_GUID, 0x2},
    {"PLAYER_XP", 154, 1, FT_INT, 0x2},
    {"PLAYER_NEXT_LEVEL_XP", 155, 1, FT_INT, 0x2},
    {"PLAYER_SKILL_INFO_1_1", 156, 384, FT_TWO_SHORT, 0x2},
    {"PLAYER_QUEST_LOG_1_1", 540, 60, FT_INT, 0x2},
    {"PLAYER_CHARACTER_POINTS1", 600, 1, FT_INT, 0x2},
    {"PLAYER_CHARACTER_POINTS2", 601, 1, FT_INT, 0x2},
    {"PLAYER_TRACK_CREATURES", 602, 1, FT_INT, 0x2},
    {"PLAYER_TRACK_RESOURCES", 603, 1, FT_INT, 0x2},
    {"PLAYER_CHAT_FILTERS", 604, 1, FT_INT, 0x2},
    {"PLAYER_BLOCK_PERCENTAGE", 605, 1, FT_FLOAT, 0x2},
    {"PLAYER_DODGE_PERCENTAGE", 606, 1, FT_FLOAT, 0x2},
    {"PLAYER_PARRY_PERCENTAGE", 607, 1, FT_FLOAT, 0x2},
    {"PLAYER_CRIT_PERCENTAGE", 608, 1, FT_FLOAT, 0x2},
    {"PLAYER_EXPLORED_ZONES_1", 609, 32, FT_BYTES, 0x2},
    {"PLAYER_REST_STATE_EXPERIENCE", 641, 1, FT_INT, 0x2},
    {"PLAYER_FIELD_COINAGE", 642, 1, FT_INT, 0x2},
    {"PLAYER_FIELD_POSSTAT0", 643, 1, FT_INT, 0x2},
    {"PLAYER_FIELD_POSSTAT1", 644, 1, FT_INT, 0x2},
    {"PLAYER_FIELD_POSSTAT2", 645, 1, FT_INT, 0x2},
    {"PLAYER_FIELD_POSSTAT3", 646, 1, FT_INT, 0x2},
    {"PLAYER_FIELD_POSSTAT4", 647, 1, FT_INT, 0x2},
    {"PLAYER_FIELD_NEGSTAT0", 648, 1, FT_INT, 0x2},
    {"PLAYER_FIELD_NEGSTAT1", 649, 1, FT_INT, 0x2},
    {"PLAYER_FIELD_NEGSTAT2", 650, 1, FT_INT, 0x2},
    {"PLAYER_FIELD_NEGSTAT3", 651, 1, FT_INT, 0x2},
    {"PLAYER_FIELD_NEGSTAT4", 652, 1, FT_INT, 0x2},
    {"PLAYER_FIELD_RESISTANCEBUFFMODSPOSITIVE", 653, 7, FT_INT, 0x2},
    {"PLAYER_FIELD_RESISTANCEBUFFMODSNEGATIVE", 660, 7, FT_INT, 0x2},
    {"PLAYER_FIELD_MOD_DAMAGE_DONE_POS", 667, 7, FT_INT, 0x2},
    {"PLAYER_FIELD_MOD_DAMAGE_DONE_NEG", 674, 7, FT_INT, 0x2},
    {"PLAYER_FIELD_MOD_DAMAGE_DONE_PCT", 681, 7, FT_INT, 0x2},
    {"PLAYER_FIELD_BYTES", 688, 1, FT_BYTES, 0x2},
    {"PLAYER_FIELD_ATTACKPOWERMODPOS", 689, 1, FT_INT, 0x2},
    {"PLAYER_FIELD_ATTACKPOWERMODNEG", 690, 1, FT_INT, 0x2},
    {"PLAYER_AMMO_ID", 691, 1, FT_INT, 0x2},
    // GAMEOBJECT
    {"GAMEOBJECT_DISPLAYID", 0, 1, FT_INT, 0x1},
    {"GAMEOBJECT_FLAGS", 1, 1, FT_INT, 0x1},
    {"GAMEOBJECT_ROTATION", 2, 4, FT_FLOAT, 0x1},
    {"GAMEOBJECT_STATE", 6, 1, FT_INT, 0x1},
    {"GAMEOBJECT_TIMESTAMP", 7, 1, FT_INT, 0x1},
    {"GAMEOBJECT_POS_X", 8, 1, FT_FLOAT, 0x1},
    {"GAMEOBJECT_POS_Y", 9, 1, FT_FLOAT, 0x1},
    {"GAMEOBJECT_POS_Z", 10, 1, FT_FLOAT, 0x1},
    {"GAMEOBJECT_FACING", 11, 1, FT_FLOAT, 0x1},
    {"GAMEOBJECT_DYN_FLAGS", 12, 1, FT_INT, 0x100},
    {"GAMEOBJECT_FACTION", 13, 1, FT_INT, 0x1},
    {"GAMEOBJECT_TYPE_ID", 14, 1, FT_INT, 0x1},
    {"GAMEOBJECT_LEVEL", 15, 1, FT_INT, 0x1},
    // DYNAMICOBJECT
    {"DYNAMICOBJECT_CASTER", 0, 2, FT_GUID, 0x1},
    {"DYNAMICOBJECT_BYTES", 2, 1, FT_BYTES, 0x1},
    {"DYNAMICOBJECT_SPELLID", 3, 1, FT_INT, 0x1},
    {"DYNAMICOBJECT_RADIUS", 4, 1, FT_FLOAT, 0x1},
    {"DYNAMICOBJECT_POS_X", 5, 1, FT_FLOAT, 0x1},
    {"DYNAMICOBJECT_POS_Y", 6, 1, FT_FLOAT, 0x1},
    {"DYNAMICOBJECT_POS_Z", 7, 1, FT_FLOAT, 0x1},
    {"DYNAMICOBJECT_FACING", 8, 1, FT_FLOAT, 0x1},
    {"DYNAMICOBJECT_PAD", 9, 1, FT_BYTES, 0x1},
    // CORPSE
    {"CORPSE_FIELD_OWNER", 0, 2, FT_GUID, 0x1},
    {"CORPSE_FIELD_FACING", 2, 1, FT_FLOAT, 0x1},
    {"CORPSE_FIELD_POS_X", 3, 1, FT_FLOAT, 0x1},
    {"CORPSE_FIELD_POS_Y", 4, 1, FT_FLOAT, 0x1},
    {"CORPSE_FIELD_POS_Z", 5, 1, FT_FLOAT, 0x1},
    {"CORPSE_FIELD_DISPLAY_ID", 6, 1, FT_INT, 0x1},
    {"CORPSE_FIELD_ITEM", 7, 19, FT_INT, 0x1},
    {"CORPSE_FIELD_BYTES_1", 26, 1, FT_BYTES, 0x1},
    {"CORPSE_FIELD_BYTES_2", 27, 1, FT_BYTES, 0x1},
    {"CORPSE_FIELD_GUILD", 28, 1, FT_INT, 0x1},
    {"CORPSE_FIELD_FLAGS", 29, 1, FT_INT, 0x1},
};

// Words of each level, indexed by type id. Each must equal the end of the level's last row, as for
// the unit level, where word 157 plus 1 gives 158; a larger number would send AppendLevel into the
// next level's rows.
const uint32_t s_levelWords[NUM_CLIENT_OBJECT_TYPES] = {6, 40, 42, 158, 692, 16, 10, 30};
// Byte offset at which a level starts in its object, at four bytes a word: most follow the 6
// object words at 24, the container level follows the item level at 24 + 40 * 4 = 184, and the
// player level follows the unit level at 24 + 158 * 4 = 656.
const uint32_t s_levelBase[NUM_CLIENT_OBJECT_TYPES] = {0, 24, 184, 24, 656, 24, 24, 24};

// Watched words of each level as [first, last] ranges within the level, in slot order.
struct RANGE {
  // Both ends are included, so {3, 5} is three words and {0, 0} is one.
  uint32_t first, last;
};
// The order of the ranges fixes the slot numbers, so a range added in the middle moves every slot
// behind it.
const RANGE s_watchObject[] = {{3, 5}};
const RANGE s_watchItem[] = {{0, 0}, {8, 8}, {10, 14}, {16, 36}};
const RANGE s_watchContainer[] = {{2, 41}};
const RANGE s_watchUnit[] = {{0, 7}, {10, 31}, {38, 94}, {115, 124}, {128, 132}, {134, 138}, {141, 156}};
// These are watched for any player; the words private to the active player come from
// PrivatePlayerWatched, which begins right after this list, at 58.
const RANGE s_watchPlayer[] = {{4, 5}, {7, 10}, {12, 57}};
const RANGE s_watchGameObject[] = {{6, 6}};
const RANGE s_watchCorpse[] = {{29, 29}};

// A level with nothing watched has a null pointer and a count of 0, so the loop over it never
// reads the pointer.
struct WATCHLIST {
  const RANGE* ranges;
  uint32_t count;
};
// The count comes from sizeof, so the argument must be the array itself and not a pointer; a range
// added to an array is counted without another edit.
#define WATCH(a) \
  { a, sizeof(a) / sizeof(a[0]) }
// Indexed by level, in type id order; the empty entry is the dynamic object level.
const WATCHLIST s_watch[NUM_CLIENT_OBJECT_TYPES] = {
    WATCH(s_watchObject),     WATCH(s_watchItem), WATCH(s_watchContainer), WATCH(s_watchUnit), WATCH(s_watchPlayer),
    WATCH(s_watchGameObject), {nullptr, 0},       WATCH(s_watchCorpse)};
#undef WATCH

// Nine class layouts: type ids 0..7 and (8) the active player.
constexpr uint32_t NUM_LAYOUTS = 9;
// The arrays run in parallel, indexed by the word's position in the whole object, and are filled
// only below words. A slot of -1 marks an unwatched word; mirrorWords is the number of slots given
// out and so also the next free one.
struct LAYOUT {
  uint32_t words;
  uint32_t mirrorWords;
  uint8_t level[OBJECT_MAX_FIELDS];
  int16_t slot[OBJECT_MAX_FIELDS];
  const FIELD_DESCRIPTOR* row[OBJECT_MAX_FIELDS];
};
LAYOUT s_layouts[NUM_LAYOUTS];
bool s_initialized;

// Only the player type has two layouts; for other types activePlayer changes nothing. The type id
// must be below NUM_CLIENT_OBJECT_TYPES, as it is passed on untested.
uint32_t LayoutIndex(uint32_t typeId, bool activePlayer) {
  return (typeId == LEVEL_PLAYER && activePlayer) ? 8u : typeId;
}

// The active player's private watched words: 58-155, the second and third word of
// every skill entry, then 540-601, 609-642 and 653-691.
bool PrivatePlayerWatched(uint32_t w) {
  if (w >= 58 && w <= 155) return true;
  // Entries are three words long: word 156 gives remainder 0 and is skipped, 157 and 158 are
  // watched, 159 is skipped again. That makes 256 watched words out of 384.
  if (w >= 156 && w <= 539) return (w - 156) % 3 != 0;
  return (w >= 540 && w <= 601) || (w >= 609 && w <= 642) || (w >= 653 && w <= 691);
}

const FIELD_DESCRIPTOR* FirstRow(uint32_t level) {
  uint32_t skip = 0;
  // Rows of each level in s_rows. A row added there without raising its count here shifts the
  // start of all later levels. The unit level, 3, starts at row 5 + 12 + 3 = 20.
  static const uint32_t rowsPerLevel[NUM_CLIENT_OBJECT_TYPES] = {5, 12, 3, 58, 51, 13, 9, 11};
  for (uint32_t l = 0; l < level; ++l) skip += rowsPerLevel[l];
  return s_rows + skip;
}

// Adds one level behind those already in the layout, so the order of calls decides both the word
// positions and the slot numbers. A words value below the level's full size cuts the level short.
void AppendLevel(LAYOUT& layout, uint32_t level, uint32_t words, bool withPrivate) {
  const FIELD_DESCRIPTOR* row = FirstRow(level);
  // Kept apart because row and range numbers count from the level's start, while the layout's
  // arrays count from the object's start.
  uint32_t base = layout.words;
  // Words and rows both rise, so the row pointer only moves forward. In the unit level, words 39
  // to 94 all stay on the aura row, and word 95 moves to the next one.
  for (uint32_t w = 0; w < words; ++w) {
    while (w >= row->firstWord + row->count) ++row;
    layout.level[base + w] = uint8_t(level);
    layout.row[base + w] = row;
    // Every word starts unwatched; the loops below number the watched ones.
    layout.slot[base + w] = -1;
  }
  const WATCHLIST& list = s_watch[level];
  for (uint32_t r = 0; r < list.count; ++r) {
    // The second test drops the part of a range beyond a level that was cut short.
    for (uint32_t w = list.ranges[r].first; w <= list.ranges[r].last && w < words; ++w) {
      // Slots count on across levels. The object level takes 0 to 2, so an item's own 28 watched
      // words take 3 to 30 and its mirror has 31 words.
      layout.slot[base + w] = int16_t(layout.mirrorWords++);
    }
  }
  // Private words are numbered after all shared ones, so a shared word has the same slot in both
  // player layouts.
  if (level == LEVEL_PLAYER && withPrivate) {
    for (uint32_t w = PLAYER_SHARED_WORDS; w < words; ++w) {
      if (PrivatePlayerWatched(w)) layout.slot[base + w] = int16_t(layout.mirrorWords++);
    }
  }
  layout.words = base + words;
}

}  // namespace

// An unknown level has 0 words. The byte base below also answers 0 for one, which is the object
// level's true base too, so only the word count tells the two apart.
uint32_t ObjectLevelWords(uint32_t level) { return level < NUM_CLIENT_OBJECT_TYPES ? s_levelWords[level] : 0; }
uint32_t ObjectLevelByteBase(uint32_t level) { return level < NUM_CLIENT_OBJECT_TYPES ? s_levelBase[level] : 0; }
uint32_t ObjectTypeIdOfMask(uint32_t typeMask) {
  for (uint32_t t = 0; t < NUM_CLIENT_OBJECT_TYPES; ++t) {
    // The whole mask has to match; a mask that equals no type's own mask gives
    // NUM_CLIENT_OBJECT_TYPES, which callers must test before using it as an index.
    if (ObjectTypeMaskOf(t) == typeMask) return t;
  }
  return NUM_CLIENT_OBJECT_TYPES;
}

void MirrorInitialize() {
  // Later calls return here, so the layouts and the pointers handed out from them stay unchanged.
  if (s_initialized) return;
  for (uint32_t i = 0; i < NUM_LAYOUTS; ++i) {
    LAYOUT& layout = s_layouts[i];
    layout.words = 0;
    layout.mirrorWords = 0;
    // Index 8 is no type id of its own; it is built as a player with the private words.
    uint32_t typeId = i == 8 ? uint32_t(LEVEL_PLAYER) : i;
    // This order has to match s_levelBase: a container's own words start at 6 + 40 = 46, byte 184,
    // and a player's at 6 + 158 = 164, byte 656.
    AppendLevel(layout, LEVEL_OBJECT, s_levelWords[LEVEL_OBJECT], false);
    if (typeId == LEVEL_CONTAINER) AppendLevel(layout, LEVEL_ITEM, s_levelWords[LEVEL_ITEM], false);
    if (typeId == LEVEL_PLAYER) AppendLevel(layout, LEVEL_UNIT, s_levelWords[LEVEL_UNIT], false);
    // A plain object is complete after the first level, and adding its own would repeat it.
    if (typeId != LEVEL_OBJECT) {
      uint32_t words = s_levelWords[typeId];
      // Another player's layout ends after the shared words, so lookups of private words fail
      // there instead of giving a slot.
      if (typeId == LEVEL_PLAYER && i != 8) words = PLAYER_SHARED_WORDS;
      AppendLevel(layout, typeId, words, i == 8);
    }
  }
  // The active player has the longest layout, 6 + 158 + 692 = 856 words, and must fill the arrays
  // exactly. The next check does the same for the shortened player layout.
  BRASK_VALIDATE(s_layouts[8].words == OBJECT_MAX_FIELDS, "d == destArraySize");
  BRASK_VALIDATE(s_layouts[LEVEL_PLAYER].words == OBJECT_OTHER_PLAYER_FIELDS, "d == destArraySize");
  s_initialized = true;
}

// Lookups reach the layouts through here, so none of them depends on an earlier MirrorInitialize
// call.
static const LAYOUT& Layout(uint32_t typeId, bool activePlayer) {
  MirrorInitialize();
  return s_layouts[LayoutIndex(typeId, activePlayer)];
}

uint32_t ObjectTotalFields(uint32_t typeId, bool activePlayer) {
  if (typeId >= NUM_CLIENT_OBJECT_TYPES) return 0;
  return Layout(typeId, activePlayer).words;
}

uint32_t ObjectLevelOfWord(uint32_t typeId, uint32_t word) {
  // The longer player layout is used so that private words resolve too; another player's words are
  // its beginning, so the answer is the same for them.
  const LAYOUT& layout = Layout(typeId, true);
  BRASK_VALIDATE(word < layout.words, "i < TotalFields()");
  return layout.level[word];
}

const uint8_t* ObjectLevelTable(uint32_t typeId) {
  BRASK_VALIDATE(typeId < NUM_CLIENT_OBJECT_TYPES, "0");
  // Unlike the lookups that answer 0 or -1 for an unknown type, the ones returning a table or
  // descriptor treat it as a broken precondition.
  return Layout(typeId, true).level;
}

bool ObjectClassHasLevel(uint32_t typeId, uint32_t level) {
  if (typeId >= NUM_CLIENT_OBJECT_TYPES || level >= NUM_CLIENT_OBJECT_TYPES) return false;
  // Answered from the class order alone, without the layouts, so a change of parent levels has to
  // be made both here and in MirrorInitialize.
  return level == LEVEL_OBJECT || level == typeId || (typeId == LEVEL_CONTAINER && level == LEVEL_ITEM) ||
         (typeId == LEVEL_PLAYER && level == LEVEL_UNIT);
}

int32_t MirrorSlot(uint32_t typeId, bool activePlayer, uint32_t word) {
  if (typeId >= NUM_CLIENT_OBJECT_TYPES) return -1;
  const LAYOUT& layout = Layout(typeId, activePlayer);
  // The result -1 stands for an unknown type, a word past the layout and an unwatched word alike.
  return word < layout.words ? layout.slot[word] : -1;
}

const int16_t* MirrorSlotTable(uint32_t typeId, bool activePlayer) {
  BRASK_VALIDATE(typeId < NUM_CLIENT_OBJECT_TYPES, "0");
  // The table is static and stays valid; entries at or past ObjectTotalFields are not filled and
  // must not be taken as slots.
  return Layout(typeId, activePlayer).slot;
}

uint32_t MirrorWords(uint32_t typeId, bool activePlayer) {
  if (typeId >= NUM_CLIENT_OBJECT_TYPES) return 0;
  // The number of slots, so the valid ones run from 0 to one less; 126 for a unit, 3 from the
  // object level and 123 of its own.
  return Layout(typeId, activePlayer).mirrorWords;
}

const FIELD_DESCRIPTOR* MirrorGetDescriptor(uint32_t typeMask, uint32_t word) {
  uint32_t typeId = ObjectTypeIdOfMask(typeMask);
  BRASK_VALIDATE(typeId < NUM_CLIENT_OBJECT_TYPES, "0");
  // A player mask gets the full layout, so private words have a descriptor whichever player is
  // meant.
  const LAYOUT& layout = Layout(typeId, true);
  BRASK_VALIDATE(word < layout.words, "blockID < descriptor count");
  // Words of a multi-word field share one descriptor; its firstWord counts from the level's start,
  // not the object's.
  return layout.row[word];
}

QUESTLOGENTRY QuestLogBuildEntry(uint32_t questId, const uint32_t counts[QUESTLOG_FLAGS_NUM_COUNTS], uint32_t flags,
                                 uint32_t value) {
  BRASK_VALIDATE(flags <= QUESTLOG_FLAGS_FLAG_MASK, "flags <= QUESTLOG_FLAGS_FLAG_MASK");
  // Flags take the top byte and count i takes six bits from bit 6 * i. Counts 3 and 5 with the
  // others zero and flags 1 give 3 + 320 + 0x1000000 = 0x1000143.
  uint32_t packed = flags << 24;
  for (uint32_t i = 0; i < QUESTLOG_FLAGS_NUM_COUNTS; ++i) {
    // A count above the mask would spill into the next count's bits, as the parts are joined with
    // a plain or.
    BRASK_VALIDATE(counts[i] <= QUESTLOG_FLAGS_COUNT_MASK, "count[i] <= QUESTLOG_FLAGS_COUNT_MASK");
    packed |= counts[i] << (6 * i);
  }
  return QUESTLOGENTRY{questId, packed, value};
}

uint32_t QuestLogEntryCount(const QUESTLOGENTRY& entry, uint32_t index) {
  // The index is tested before the shift; one out of range gives 0, just like a stored count of
  // zero. For 0x1000143 and index 1 the shift by 6 brings the 5 to the bottom, and the mask drops
  // what lies above.
  return index < QUESTLOG_FLAGS_NUM_COUNTS ? (entry.countsAndFlags >> (6 * index)) & QUESTLOG_FLAGS_COUNT_MASK : 0;
}

// The flags are the topmost bits of an unsigned word, so the shift leaves nothing else to mask
// off.
uint32_t QuestLogEntryFlags(const QUESTLOGENTRY& entry) { return entry.countsAndFlags >> 24; }
