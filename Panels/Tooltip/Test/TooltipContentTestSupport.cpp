/*
 * Builds the world in which the tooltip content tests run and turns the finished tooltip into
 * strings they can compare. SetUp enters an object manager with player 0x1, runs a script that
 * makes each listed global string echo its own key, then loads a tooltip and gives it an owner;
 * TearDown undoes the world and the base fixture in reverse order. In between, tests put records
 * into the item and name caches, send object updates through the one client, and read the outcome
 * with TipLines.
 */
#include "TooltipContentTestSupport.h"

#include <cstdio>
#include <cstring>

#include "CSimpleFontString.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "Net/Opcodes.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "SimpleFrameRegistry.h"
#include "SpellBookFrame.h"

namespace {

// Every key the builders use, with the conversions its echo text carries.
const char* const kEchoKeys[][2] = {
    {"AMMO_DAMAGE_TEMPLATE", " %.1f"},
    {"ARMOR_TEMPLATE", " %d"},
    {"CONTAINER_SLOTS", " %d %s"},
    {"CORPSE_TOOLTIP", " %s"},
    {"DAMAGE_TEMPLATE", " %d %d"},
    {"DAMAGE_TEMPLATE_WITH_SCHOOL", " %d %d %s"},
    {"DPS_TEMPLATE", " %.1f"},
    {"GUILD_CHARTER_CREATOR", " %s"},
    {"GUILD_CHARTER_TITLE", " %s"},
    {"HP_TEMPLATE", " %d"},
    {"ITEM_BIND_ON_EQUIP", ""},
    {"ITEM_BIND_ON_PICKUP", ""},
    {"ITEM_BIND_ON_USE", ""},
    {"ITEM_BIND_QUEST", ""},
    {"ITEM_CLASSES_ALLOWED", " %s"},
    {"ITEM_CONJURED", ""},
    {"ITEM_COOLDOWN_TIME", " %d"},
    {"ITEM_COOLDOWN_TIME_SEC", " %d"},
    {"ITEM_CREATED_BY", " %s"},
    {"ITEM_DURATION_MINUTES", " %d"},
    {"ITEM_DURATION_SECONDS", " %d"},
    {"ITEM_ENCHANT_DISCLAIMER", ""},
    {"ITEM_ENCHANT_TIME_LEFT_MINUTES", " %s %d"},
    {"ITEM_ENCHANT_TIME_LEFT_SECONDS", " %s %d"},
    {"ITEM_MIN_LEVEL", " %d"},
    {"ITEM_MIN_SKILL", " %s %d"},
    {"ITEM_MOD_AGILITY", " %c%d"},
    {"ITEM_MOD_HEALTH", " %c%d"},
    {"ITEM_MOD_INTELLECT", " %c%d"},
    {"ITEM_MOD_MANA", " %c%d"},
    {"ITEM_MOD_SPIRIT", " %c%d"},
    {"ITEM_MOD_STAMINA", " %c%d"},
    {"ITEM_MOD_STRENGTH", " %c%d"},
    {"ITEM_OPENABLE", ""},
    {"ITEM_PROPOSED_ENCHANT", " %s"},
    {"ITEM_RACES_ALLOWED", " %s"},
    {"ITEM_RANDOM_ENCHANT", ""},
    {"ITEM_READABLE", ""},
    {"ITEM_REQ_SKILL", " %s"},
    {"ITEM_RESIST_ALL", " %c%d"},
    {"ITEM_RESIST_SINGLE", " %c%d %s"},
    {"ITEM_SIGNABLE", ""},
    {"ITEM_SOULBOUND", ""},
    {"ITEM_SPELL_CHARGES", " %d"},
    {"ITEM_SPELL_TRIGGER_ONEQUIP", ""},
    {"ITEM_SPELL_TRIGGER_ONPROC", ""},
    {"ITEM_SPELL_TRIGGER_ONUSE", ""},
    {"ITEM_STARTS_QUEST", ""},
    {"ITEM_UNIQUE", ""},
    {"ITEM_UNIQUE_MULTIPLE", " %d"},
    {"ITEM_UNSELLABLE", ""},
    {"ITEM_WRAPPED_BY", " %s"},
    {"ITEM_WRITTEN_BY", " %s"},
    {"LOCKED", ""},
    {"LOCKED_WITH_ITEM", " %s"},
    {"LOCKED_WITH_SPELL", " %s"},
    {"LOCKED_WITH_SPELL_KNOWN", " %s"},
    {"PETITION_CREATOR", " %s"},
    {"PETITION_NUM_SIGNATURES", " %d"},
    {"PETITION_TITLE", " %s"},
    {"PET_DIET_TEMPLATE", " %s"},
    {"RACE_CLASS_ONLY", " %s"},
    {"RESISTANCE2_NAME", ""},
    {"RESISTANCE_TEMPLATE", " %d %s"},
    {"SHIELD_BLOCK_TEMPLATE", " %d"},
    {"SINGLE_DAMAGE_TEMPLATE", " %d"},
    {"SPEED", ""},
    {"SPELL_SCHOOL2_CAP", ""},
    {"UNIT_LETHAL_LEVEL_DEAD_TEMPLATE", ""},
    {"UNIT_LETHAL_LEVEL_TEMPLATE", ""},
    {"UNIT_LEVEL_DEAD_TEMPLATE", " %d"},
    {"UNIT_LEVEL_TEMPLATE", " %d"},
    {"UNIT_PLUS_LEVEL_TEMPLATE", " %d"},
    {"UNIT_SKINNABLE", ""},
    {"UNIT_TYPE_LETHAL_LEVEL_TEMPLATE", " %s"},
    {"UNIT_TYPE_LEVEL_TEMPLATE", " %d %s"},
    {"UNIT_TYPE_PLUS_LEVEL_TEMPLATE", " %d %s"},
    {"UNKNOWN", ""},
    {"INVTYPE_WEAPON", ""},
    {"INVTYPE_WEAPONOFFHAND", ""},
    {"INVTYPE_SHIELD", ""},
    {"INVTYPE_BAG", ""},
};

}  // namespace

// Alpha is dropped, so colours that differ in alpha alone compare equal; 255, 32, 32 gives
// "#ff2020".
std::string ColorName(const CImVector& c) {
  char text[16];
  snprintf(text, sizeof(text), "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

// The record borrows spec.name, so that text must live until CacheItem has run. spec.id is not
// stored in it: the caller hands the id to CacheItem.
ItemStats_C MakeItem(const ItemSpec& spec) {
  ItemStats_C r;
  memset(&r, 0, sizeof(r));
  r.m_class = spec.itemClass;
  r.m_subclass = spec.subclass;
  r.m_name[0] = const_cast<char*>(spec.name);
  r.m_values[1] = spec.quality;
  r.m_values[5] = spec.inventoryType;
  return r;
}

// Adding a record also wakes a tooltip whose BuildItem found none for this id, so its lines may
// change during this call. Caching an id again replaces its record.
void CacheItem(int32_t id, const ItemStats_C& record) { g_itemCache.AddRecord(&record, id); }

void TooltipContentTest::SetUp() {
  TooltipTest::SetUp();
  TooltipTestLoadTables();
  SpellBookFrameInitialize();
  objtest::EnterWorld(&m_client);
  // Set before the first assertion below: TearDown runs even when SetUp fails, and must then still
  // leave the world.
  m_inWorld = true;
  objtest::DispatchUpdate(&m_client, {testupdate::Create(0x1, 4, testupdate::Move(), {}, 0x1)});
  ASSERT_EQ(ClntObjMgrGetActivePlayer(), 0x1u);
  // GetText (the plural forms) answers the plain text.
  std::string script = "TEXTS = {} function GetText(t, s, c) return TEXTS[t] end ";
  for (const auto& key : kEchoKeys) {
    // The conversions must match the arguments the builder passes, since a text asking for others
    // is shown unformatted. HP_TEMPLATE becomes "HP_TEMPLATE %d", stored both as a global and in
    // TEXTS so that a direct read and GetText agree.
    const std::string text = std::string("\"") + key[0] + key[1] + "\"";
    script += std::string(key[0]) + " = " + text + " TEXTS." + key[0] + " = " + text + " ";
  }
  ASSERT_TRUE(Run(script)) << Global("errors");
  ASSERT_TRUE(LoadTooltip(30));
  // Show refuses a tooltip without an owner, and SetOwner clears the lines, so this comes before
  // any are added.
  m_tip->SetOwner(SimpleFrameRegistry_FindFrame("Owner", 0), ANCHOR_RIGHT, 0.0f);
}

void TooltipContentTest::TearDown() {
  LeaveWorld();
  SpellBookFrameShutdown();
  TooltipTest::TearDown();
}

void TooltipContentTest::Learn(int32_t spell) { SpellBookAddSpell(uint32_t(spell), 1, false, 0); }

// The flag makes a second call harmless, so a test may leave early and TearDown can still call
// this.
void TooltipContentTest::LeaveWorld() {
  if (m_inWorld) objtest::LeaveWorld();
  m_inWorld = false;
}

// The assertion ends this helper alone; a test that spawns an object goes on after a failure.
void TooltipContentTest::Spawn(uint64_t guid, uint8_t typeId, const testupdate::Fields& words) {
  objtest::DispatchUpdate(&m_client, {testupdate::Create(guid, typeId, testupdate::Move(), words)});
  ASSERT_NE(ClntObjMgrFindObject(guid), nullptr);
}

// Words not listed keep their values: clearing an item's flags leaves its enchantment in place.
void TooltipContentTest::Set(uint64_t guid, const testupdate::Fields& words) {
  objtest::DispatchUpdate(&m_client, {testupdate::Values(guid, words)});
}

void TooltipContentTest::Remove(uint64_t guid) {
  objtest::Dispatch(&m_client, testupdate::Message(SMSG_DESTROY_OBJECT, testupdate::Bytes().u64(guid)));
}

void TooltipContentTest::NamePlayer(uint64_t guid, const char* name) {
  NameCache record = {};
  snprintf(record.m_name, sizeof(record.m_name), "%s", name);
  g_nameCache.AddRecord(&record, guid);
}

// The text lands between quotes in the script unescaped, so it must hold no double quote, and Lua
// reads any backslash in it as an escape.
void TooltipContentTest::SetText(const char* key, const char* text) {
  const std::string quoted = std::string("\"") + text + "\"";
  ASSERT_TRUE(Run(std::string(key) + " = " + quoted + " TEXTS." + key + " = " + quoted));
}

std::vector<std::string> TooltipContentTest::TipLines() const {
  std::vector<std::string> lines;
  for (uint32_t i = 0; i < m_tip->m_numLines; ++i) {
    std::string line;
    CSimpleFontString* left = m_tip->m_leftStrings[i];
    CSimpleFontString* right = m_tip->m_rightStrings[i];
    // A hidden left text adds nothing, so a line with a right text alone starts with " | ". A
    // shown but empty left text still adds its colour, while an empty right text is left out
    // whole.
    if (left->m_shown && left->GetText()) line += std::string(left->GetText()) + ColorName(left->GetVertexColor());
    if (right->m_shown && right->GetText() && *right->GetText())
      line += " | " + std::string(right->GetText()) + ColorName(right->GetVertexColor());
    // Pushed even when empty, so an index here is also the tooltip's line index.
    lines.push_back(line);
  }
  return lines;
}
