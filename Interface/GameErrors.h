// The game error table: 372 numbered results of the player's actions, each with
// the global string that holds its text, where the text goes (a chat frame, the
// events UI_INFO_MESSAGE or UI_ERROR_MESSAGE, the console), and the interface
// sound or error voice line that comes with it. Main thread only.
#pragma once

#include <cstdint>

#define GERR_NUM_TYPES 372u
#define GERR_TEXT_SIZE 256u
// The voice kind of an entry that plays its sound instead of a voice line.
#define GERR_VOICE_NONE 68u

enum GAMEERRORROUTE : uint32_t {
  GERR_ROUTE_CHAT = 0,
  GERR_ROUTE_INFO = 1,
  GERR_ROUTE_ERROR = 2,
  GERR_ROUTE_CONSOLE = 3,
};

struct GAMEERRORENTRY {
  const char* key;
  uint32_t route;
  const char* sound;
  uint32_t voiceKind;
  uint32_t chatType;
};

// Entry type (0..371); null outside the table.
const GAMEERRORENTRY* GameErrorGetEntry(uint32_t type);
// Shows entry type with the arguments its key's suffix names ('S' a string, 'I'
// an int). A text whose conversions do not fit those arguments is shown
// unformatted. A type outside the table shows nothing.
void DisplayGameError(uint32_t type, ...);
// The text of the last entry shown; empty before the first.
const char* GameUIGetLastErrorText();
