// The game-event table: ids 0-157 are the words of the unit block of the update
// fields (a watched unit's change of a named word fires its event), ids 158-457
// the events that code fires.
#include "ScriptEvents.h"

const char* g_scriptEventNames[NUM_SCRIPT_EVENTS] = {};

namespace {

struct FIELDEVENTS {
  uint32_t first;
  uint32_t last;
  const char* name;
};

// The named words of the unit block; every other word has no event.
const FIELDEVENTS s_fieldEvents[] = {
    {14, 14, "UNIT_HEALTH"},
    {15, 15, "UNIT_MANA"},
    {16, 16, "UNIT_RAGE"},
    {17, 17, "UNIT_FOCUS"},
    {18, 18, "UNIT_ENERGY"},
    {19, 19, "UNIT_HAPPINESS"},
    {20, 20, "UNIT_MAXHEALTH"},
    {21, 21, "UNIT_MAXMANA"},
    {22, 22, "UNIT_MAXRAGE"},
    {23, 23, "UNIT_MAXFOCUS"},
    {24, 24, "UNIT_MAXENERGY"},
    {25, 25, "UNIT_MAXHAPPINESS"},
    {26, 26, "UNIT_LEVEL"},
    {27, 27, "UNIT_FACTION"},
    {28, 28, "UNIT_DISPLAYPOWER"},
    {39, 78, "UNIT_AURA"},    // aura slots 0-39
    {115, 119, "UNIT_AURA"},  // the flags of aura slots 0-39
    {122, 122, "UNIT_AURASTATE"},
    {123, 124, "UNIT_ATTACK_SPEED"},
    {130, 131, "UNIT_DAMAGE"},
    {132, 132, "UNIT_LOYALTY"},
    {135, 136, "UNIT_PET_EXPERIENCE"},
    {137, 137, "UNIT_DYNAMIC_FLAGS"},
    {143, 143, "UNIT_PET_TRAINING_POINTS"},
    {144, 148, "UNIT_STATS"},
    {149, 154, "UNIT_RESISTANCES"},
    {156, 156, "UNIT_ATTACK_POWER"},
};

}  // namespace

void ScriptEventNames() {
  for (const FIELDEVENTS& row : s_fieldEvents) {
    for (uint32_t id = row.first; id <= row.last; ++id) g_scriptEventNames[id] = row.name;
  }
  // The events code fires, named by the ids' table.
#define KEL_SCRIPT_CODE_EVENT(name, id) \
  if (id >= SCRIPT_EVENT_UNIT_WORDS) g_scriptEventNames[id] = #name;
  KEL_SCRIPT_EVENTS(KEL_SCRIPT_CODE_EVENT)
#undef KEL_SCRIPT_CODE_EVENT
}
