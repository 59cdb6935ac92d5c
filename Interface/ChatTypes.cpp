// The 79 chat types with their default colours; the row index is the chat type.
#include "ChatFrame.h"
#include "SStr.h"
#include "ScriptEvents.h"

namespace {

// Keeps the fixed default rows, a changeable copy of them and the script event id of each chat
// type. ChatTypeTableRow reads the defaults, while ChatTypeColor and ChatTypeColorRow work on the
// copy, which the first call to either fills through ChatTypeColorsReset. ScriptEventChatId builds
// its own table on demand from the same names. The rows must keep their order and spelling:
// message groups address them by index, and both settings lines and event names are made from the
// names.
const ChatColorInfo s_chatTypeTable[NUM_SLASH_CMDS] = {
    {"SAY", 255, 255, 255},
    {"PARTY", 170, 170, 255},
    {"GUILD", 64, 255, 64},
    {"OFFICER", 64, 192, 64},
    {"YELL", 255, 64, 64},
    {"WHISPER", 255, 128, 255},
    {"WHISPER_INFORM", 255, 128, 255},
    {"EMOTE", 255, 128, 64},
    {"TEXT_EMOTE", 255, 128, 64},
    {"SYSTEM", 255, 255, 0},
    {"MONSTER_SAY", 179, 179, 179},
    {"MONSTER_YELL", 255, 64, 64},
    {"MONSTER_EMOTE", 255, 128, 64},
    {"CHANNEL", 255, 192, 192},
    {"CHANNEL_JOIN", 192, 128, 128},
    {"CHANNEL_LEAVE", 192, 128, 128},
    {"CHANNEL_LIST", 192, 128, 128},
    {"CHANNEL_NOTICE", 192, 192, 192},
    {"CHANNEL_NOTICE_USER", 192, 192, 192},
    {"AFK", 255, 128, 255},
    {"DND", 255, 128, 255},
    {"IGNORED", 255, 0, 0},
    {"SKILL", 85, 85, 255},
    {"LOOT", 0, 170, 0},
    {"COMBAT_ERROR", 255, 255, 128},
    {"COMBAT_MISC_INFO", 128, 128, 255},
    {"MONSTER_WHISPER", 179, 179, 179},
    {"COMBAT_SELF_HITS", 255, 255, 255},
    {"COMBAT_SELF_MISSES", 255, 255, 255},
    {"COMBAT_PET_HITS", 64, 255, 64},
    {"COMBAT_PET_MISSES", 64, 255, 64},
    {"COMBAT_PARTY_HITS", 160, 255, 160},
    {"COMBAT_PARTY_MISSES", 160, 255, 160},
    {"COMBAT_FRIENDLYPLAYER_HITS", 127, 255, 127},
    {"COMBAT_FRIENDLYPLAYER_MISSES", 127, 255, 127},
    {"COMBAT_HOSTILEPLAYER_HITS", 127, 175, 127},
    {"COMBAT_HOSTILEPLAYER_MISSES", 127, 175, 127},
    {"COMBAT_CREATURE_VS_SELF_HITS", 255, 127, 127},
    {"COMBAT_CREATURE_VS_SELF_MISSES", 255, 255, 255},
    {"COMBAT_CREATURE_VS_PARTY_HITS", 255, 127, 127},
    {"COMBAT_CREATURE_VS_PARTY_MISSES", 255, 255, 255},
    {"COMBAT_CREATURE_VS_CREATURE_HITS", 127, 127, 127},
    {"COMBAT_CREATURE_VS_CREATURE_MISSES", 255, 255, 255},
    {"COMBAT_FRIENDLY_DEATH", 255, 160, 160},
    {"COMBAT_HOSTILE_DEATH", 160, 160, 160},
    {"SPELL_SELF_DAMAGE", 255, 175, 175},
    {"SPELL_SELF_BUFF", 255, 255, 255},
    {"SPELL_PET_DAMAGE", 255, 127, 127},
    {"SPELL_PET_BUFF", 64, 255, 64},
    {"SPELL_PARTY_DAMAGE", 255, 127, 127},
    {"SPELL_PARTY_BUFF", 160, 255, 160},
    {"SPELL_FRIENDLYPLAYER_DAMAGE", 127, 255, 127},
    {"SPELL_FRIENDLYPLAYER_BUFF", 127, 255, 127},
    {"SPELL_HOSTILEPLAYER_DAMAGE", 255, 175, 255},
    {"SPELL_HOSTILEPLAYER_BUFF", 255, 175, 255},
    {"SPELL_CREATURE_VS_SELF_DAMAGE", 255, 175, 175},
    {"SPELL_CREATURE_VS_SELF_BUFF", 255, 127, 127},
    {"SPELL_CREATURE_VS_PARTY_DAMAGE", 255, 127, 127},
    {"SPELL_CREATURE_VS_PARTY_BUFF", 255, 127, 127},
    {"SPELL_CREATURE_VS_CREATURE_DAMAGE", 127, 127, 127},
    {"SPELL_CREATURE_VS_CREATURE_BUFF", 255, 255, 255},
    {"SPELL_TRADESKILLS", 127, 255, 255},
    {"SPELL_DAMAGESHIELDS_ON_SELF", 255, 255, 255},
    {"SPELL_DAMAGESHIELDS_ON_OTHERS", 255, 127, 127},
    {"SPELL_AURA_GONE_SELF", 255, 255, 255},
    {"SPELL_AURA_GONE_PARTY", 255, 127, 127},
    {"SPELL_AURA_GONE_OTHER", 255, 127, 127},
    {"SPELL_ITEM_ENCHANTMENTS", 255, 127, 255},
    {"SPELL_BREAK_AURA", 255, 255, 127},
    {"SPELL_PERIODIC_SELF_DAMAGE", 255, 127, 127},
    {"SPELL_PERIODIC_SELF_BUFFS", 127, 255, 127},
    {"SPELL_PERIODIC_PARTY_DAMAGE", 175, 127, 127},
    {"SPELL_PERIODIC_PARTY_BUFFS", 127, 175, 127},
    {"SPELL_PERIODIC_FRIENDLYPLAYER_DAMAGE", 175, 127, 127},
    {"SPELL_PERIODIC_FRIENDLYPLAYER_BUFFS", 127, 175, 127},
    {"SPELL_PERIODIC_HOSTILEPLAYER_DAMAGE", 127, 175, 127},
    {"SPELL_PERIODIC_HOSTILEPLAYER_BUFFS", 175, 127, 127},
    {"SPELL_PERIODIC_CREATURE_DAMAGE", 127, 175, 127},
    {"SPELL_PERIODIC_CREATURE_BUFFS", 175, 127, 127},
};

// Changed in place through ChatTypeColorRow, for instance when stored colours are read.
ChatColorInfo s_chatTypeColors[NUM_SLASH_CMDS];
bool s_colorsCopied = false;
// Event id per chat type; 0 means that no event of that name was found.
uint32_t s_chatEvents[NUM_SLASH_CMDS];
// Stays false while the event names are not there yet, so an early call does not fix a table of
// zeros for good.
bool s_chatEventsFound = false;

}  // namespace

// A type out of range yields row 0, SAY, so the reference is always valid.
const ChatColorInfo& ChatTypeTableRow(uint32_t type) { return s_chatTypeTable[type < NUM_SLASH_CMDS ? type : 0]; }

const ChatColorInfo& ChatTypeColor(uint32_t type) {
  if (!s_colorsCopied) ChatTypeColorsReset();
  return s_chatTypeColors[type < NUM_SLASH_CMDS ? type : 0];
}

// Unlike ChatTypeColor, this returns null for a type out of range. The row is writable, and
// falling back to row 0 would let a bad type change the colour of SAY.
ChatColorInfo* ChatTypeColorRow(uint32_t type) {
  if (!s_colorsCopied) ChatTypeColorsReset();
  return type < NUM_SLASH_CMDS ? &s_chatTypeColors[type] : nullptr;
}

// Discards every change made to the copy. Pointers from ChatTypeColorRow stay valid, because the
// rows are overwritten in place.
void ChatTypeColorsReset() {
  for (uint32_t i = 0; i < NUM_SLASH_CMDS; ++i) {
    SStrCopy(s_chatTypeColors[i].name, s_chatTypeTable[i].name, sizeof(s_chatTypeColors[i].name));
    s_chatTypeColors[i].r = s_chatTypeTable[i].r;
    s_chatTypeColors[i].g = s_chatTypeTable[i].g;
    s_chatTypeColors[i].b = s_chatTypeTable[i].b;
  }
  s_colorsCopied = true;
}

// Type t fires the event named CHAT_MSG_ and the type's name.
uint32_t ScriptEventChatId(uint32_t chatType) {
  // The same 0 as for a type without an event, so callers have one value to test.
  if (chatType >= NUM_SLASH_CMDS) return 0;
  if (!s_chatEventsFound) {
    for (uint32_t type = 0; type < NUM_SLASH_CMDS; ++type) {
      char name[96];
      SStrPrintf(name, sizeof(name), "CHAT_MSG_%s", s_chatTypeTable[type].name);
      // Cleared on each pass, since the search can run more than once.
      s_chatEvents[type] = 0;
      // The search starts at SCRIPT_EVENT_UNIT_WORDS, the first id looked at for chat events, and
      // skips ids without a name. Type 0 looks for "CHAT_MSG_SAY"; if a name occurred twice, the
      // later id would win.
      for (uint32_t id = SCRIPT_EVENT_UNIT_WORDS; id < NUM_SCRIPT_EVENTS; ++id) {
        if (g_scriptEventNames[id] && !SStrCmp(g_scriptEventNames[id], name)) s_chatEvents[type] = id;
      }
    }
    // The first name of the searched range stands for the whole table: once it is set, the result
    // is kept and later calls only index s_chatEvents.
    s_chatEventsFound = g_scriptEventNames[SCRIPT_EVENT_UNIT_WORDS] != nullptr;
  }
  return s_chatEvents[chatType];
}
