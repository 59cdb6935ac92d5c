// The sounds of spells the spell code plays through the sound layer.
#include "DBClient.h"
#include "Sound/SoundInterface.h"
#include "Sound/SoundInterfaceInternal.h"

namespace {

// The fizzle sound entry of a damage class (its Resistances row).
int32_t SchoolFizzleSound(uint32_t spell) {
  const SpellRec* rec = g_spellDB.GetRecord(int32_t(spell));
  const ResistancesRec* school = rec ? g_resistancesDB.GetRecord(rec->m_col1) : nullptr;
  return school ? school->m_col2 : 0;
}

}  // namespace

bool SoundInterfacePlaySpellFizzleSound(uint32_t spell, uint64_t guid) {
  int32_t sound = SchoolFizzleSound(spell);
  NQuorrel::C3Vector position;
  if (!sound || !SoundInterfaceObjectPosition(guid, &position)) return false;
  return SoundInterfacePlay3DSound(sound, position, -1, 1.0f);
}
