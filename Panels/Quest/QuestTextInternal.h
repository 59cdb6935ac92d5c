// What the quest library's units share: the text parsers' bounded output and their
// one cursor, the table strings in the client's locale and a reward spell's values.
#pragma once

#include <cstdint>

struct lua_State;

struct QUESTTEXTOUT {
  char* buf;
  uint32_t size;
  uint32_t used;

  void Clear();
  void Append(const char* text, uint32_t count);
  void Append(const char* text);
  void Append(char ch) { Append(&ch, 1); }
  // Drops spaces at the end of what was written from position from on.
  void TrimSpacesFrom(uint32_t from);
};

// The next character of the text being scanned.
extern const char* g_questTextCursor;

// A token handler: the cursor is right after the token character; a known token
// appends its text, moves the cursor past it and returns true.
typedef bool (*QUESTTEXTTOKEN)(QUESTTEXTOUT* out, void* param);
// Scans text from the start, copying it into out and handing each token to handler.
bool QuestTextScan(const char* text, char tokenChar, QUESTTEXTOUT* out, QUESTTEXTTOKEN handler, void* param);
// "male:female;" at the cursor: the chosen text appended without its trailing
// spaces and the cursor moved past the ';'. A form without ':' or ';' is known and
// appends nothing.
void QuestTextAlternatives(QUESTTEXTOUT* out, bool second);
// A localised string of a client table in the client's locale.
const char* QuestTextLocalized(const char* const columns[8]);
// A reward spell's icon texture and name for the scripts (nil, nil without one).
// Returns 2.
int QuestPushRewardSpell(lua_State* L, int32_t spellId);
