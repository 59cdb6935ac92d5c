// A unit's looping sounds: the stand loop of its sound row while it lives, and a
// spell's looping kit sound, each a doodad emitter at the unit's position.
#include "DBClient.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "Sound/SoundInterfaceDoodad.h"
#include "UnitSound.h"

void UnitSoundStartSpellLoop(CGUnit_C* unit, int32_t soundEntry, uint32_t spell) {
  // A unit has one spell loop handle. Stopping the old loop first keeps its emitter from being
  // orphaned when the handle is overwritten; it stops even if the new sound entry turns out not to
  // exist.
  UnitSoundStopSpellLoop(unit, -1);
  const SoundEntriesRec* entry = g_soundEntriesDB.GetRecord(soundEntry);
  if (!entry || !entry->m_ID) return;
  unit->m_spellLoopSpell = spell;
  unit->m_spellLoopSound = SoundDoodadAddEmitter(soundEntry, unit->GetPosition());
}

void UnitSoundStopSpellLoop(CGUnit_C* unit, int32_t spell) {
  // Handle 0 means no loop. A stop for another spell is ignored: while spell 100 loops, stopping
  // 200 changes nothing.
  if (!unit->m_spellLoopSound || (spell != -1 && uint32_t(spell) != unit->m_spellLoopSpell)) return;
  SoundDoodadRemoveEmitter(unit->m_spellLoopSound);
  unit->m_spellLoopSound = 0;
}

void UnitSoundStartStandLoop(CGUnit_C* unit) {
  const CreatureSoundDataRec* sounds = unit->GetSoundData();
  // A running loop is left alone, so repeated updates neither stack emitters nor restart the
  // sound.
  if (unit->m_standLoopSound || !sounds || !sounds->m_col23) return;
  unit->m_standLoopSound = SoundDoodadAddEmitter(sounds->m_col23, unit->GetPosition());
}

void UnitSoundStopStandLoop(CGUnit_C* unit) {
  if (!unit->m_standLoopSound) return;
  SoundDoodadRemoveEmitter(unit->m_standLoopSound);
  unit->m_standLoopSound = 0;
}

void UnitSoundUpdateStandLoop(CGUnit_C* unit) {
  // Health is compared as signed, so a field with its top bit set also counts as dead.
  if (int32_t(unit->m_obj[UNIT_FIELD_HEALTH]) <= 0)
    UnitSoundStopStandLoop(unit);
  else
    UnitSoundStartStandLoop(unit);
}

void UnitSoundMoveLoops(CGUnit_C* unit, const NQuorrel::C3Vector& position) {
  if (unit->m_standLoopSound) SoundDoodadMoveEmitter(unit->m_standLoopSound, position);
  if (unit->m_spellLoopSound) SoundDoodadMoveEmitter(unit->m_spellLoopSound, position);
}
