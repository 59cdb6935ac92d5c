// The sixteen unit sound types: their sound row column, channel, chance and
// repeat delay, and the repeat clock all units share.
#include "DBClient.h"
#include "Os/OsTime.h"
#include "Quorrel/CRandom.h"
#include "SErr.h"
#include "UnitSound.h"
#include "UnitSoundInternal.h"

namespace {

struct UNITSOUNDTYPE {
  int32_t CreatureSoundDataRec::*column;  // null: the type has no sound
  uint32_t channel;
  uint32_t chance;       // percent
  uint32_t repeatDelay;  // ms
};

// Indexed by the type number, so the order of the rows matters and does not follow the column
// numbers: type 4 reads m_col6 and type 12 reads m_col5.
const UNITSOUNDTYPE kTypes[NUM_UNITSOUNDTYPES] = {
    {&CreatureSoundDataRec::m_col1, 5, 70, 0},     {&CreatureSoundDataRec::m_col2, 5, 100, 0},
    {&CreatureSoundDataRec::m_col3, 7, 60, 0},     {&CreatureSoundDataRec::m_col4, 7, 100, 0},
    {&CreatureSoundDataRec::m_col6, 0, 100, 0},    {&CreatureSoundDataRec::m_col7, 0, 100, 0},
    {&CreatureSoundDataRec::m_col8, 0, 40, 10000}, {nullptr, 0, 100, 0},
    {&CreatureSoundDataRec::m_col9, 9, 100, 0},    {&CreatureSoundDataRec::m_col10, 0, 100, 0},
    {&CreatureSoundDataRec::m_col11, 0, 100, 0},   {&CreatureSoundDataRec::m_col13, 0, 100, 0},
    {&CreatureSoundDataRec::m_col5, 7, 100, 0},    {&CreatureSoundDataRec::m_col12, 0, 100, 0},
    {&CreatureSoundDataRec::m_col25, 0, 100, 0},   {&CreatureSoundDataRec::m_col26, 0, 100, 0},
};

// 101 sides give rolls of 0 to 100.
const uint32_t kRollSides = 101;
const uint32_t kFootstepSounds = 4;

NQuorrel::CRandom s_random;
uint32_t s_nextAllowed[NUM_UNITSOUNDTYPES];

// Every lookup by type passes through here, so a bad type stops before it can index past the
// table.
const UNITSOUNDTYPE& Type(uint32_t type) {
  BRASK_VALIDATE(type < NUM_UNITSOUNDTYPES, "soundType < NUM_UNITSOUNDTYPES");
  return kTypes[type];
}

}  // namespace

int32_t UnitSoundGetSoundId(const CreatureSoundDataRec* sounds, uint32_t type) {
  const UNITSOUNDTYPE& t = Type(type);
  return sounds && t.column ? sounds->*t.column : 0;
}

int32_t UnitSoundGetFootstepSoundId(const CreatureSoundDataRec* sounds, uint32_t index) {
  return sounds && index < kFootstepSounds ? sounds->m_col14[index] : 0;
}

uint32_t UnitSoundGetChannel(uint32_t type) { return Type(type).channel; }

// The comparison includes equality: chance 40 passes rolls 0 to 40, 41 of the 101, and chance 100
// passes them all.
bool UnitSoundChanceAllows(uint32_t type, uint32_t roll) { return Type(type).chance >= roll; }

bool UnitSoundRollChance(uint32_t type) {
  // Checks the type before a number is drawn from the generator.
  Type(type);
  return UnitSoundChanceAllows(type, NQuorrel::CRandom::Roll(kRollSides, s_random));
}

// Ticks wrap: the signed difference says which of two times is later.
bool UnitSoundCheckRepeatDelay(uint32_t type) {
  const UNITSOUNDTYPE& t = Type(type);
  uint32_t now = OsGetTickCount();
  // The test is strict, so a second request in the same tick is refused even for a type with no
  // delay.
  bool allowed = int32_t(now - s_nextAllowed[type]) > 0;
  // A refused request also restarts the wait. With a delay of 10000, a sound at 0 and a refused
  // request at 6000 move the next allowed time to 16000.
  s_nextAllowed[type] = now + t.repeatDelay;
  return allowed;
}

void UnitSoundResetRepeatClock() {
  // Starting from now rather than 0 keeps the signed difference meaningful when the tick count is
  // already past half its range.
  uint32_t now = OsGetTickCount();
  for (uint32_t& next : s_nextAllowed) next = now;
}
