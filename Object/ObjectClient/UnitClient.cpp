// The unit code's world entry and exit, and its configuration variables.
#include "UnitClient.h"

#include "ConsoleVar.h"
#include "DBClient.h"
#include "ObjectClasses.h"
#include "UnitMovement.h"
#include "UnitSettings.h"
#include "UnitTalk.h"

namespace {

// These stay null until their variable is registered; the getters at the end of the file then
// answer with a default.
CVar* s_petMeleeDamage;
CVar* s_petSpellDamage;
CVar* s_petNamePlates;
CVar* s_showBreath;
CVar* s_showFootPrintParticles;
int32_t s_environmentalDamageKits[UNIT_ENVIRONMENTAL_DAMAGE_KINDS];

CVar* Register(const char* name, const char* help, uint32_t flags, const char* value, uint32_t category) {
  return CVar_Register(name, help, flags, value, nullptr, category, false, 0);
}

// A registered variable counts as on for any nonzero value; the second argument is the answer
// while the pointer is null.
bool On(const CVar* var, bool unregistered) { return var ? var->m_intValue != 0 : unregistered; }

}  // namespace

void UnitRegisterPetCVars() {
  s_petMeleeDamage = Register("PetMeleeDamage", "Toggle display of in-world pet melee damage feedback", 0, "1", 4);
  s_petSpellDamage = Register("PetSpellDamage", "Toggle display of in-world pet spell damage feedback", 0, "1", 4);
  // The pointer is not kept, as no getter here reads this variable.
  Register("AutoInteract", "Toggles auto-move to interact target", 0, "0", 4);
  s_petNamePlates =
      Register("PetNamePlates", "Toggles showing nameplates for your pets, guardians, and totems", 0, "1", 4);
}

// Without a connection only the message handlers are skipped; everything else is still set up.
void UnitClientInitialize(NetClient* connection) {
  if (connection) UnitMovementRegisterHandlers(connection);
  UnitTalkAnimsInitialize();
  s_showBreath = Register("ShowBreath", "Toggle display of unit/player breath", 0, "1", 1);
  // Walked from the last row to the first: the first row of a kind wins.
  for (int32_t& kit : s_environmentalDamageKits) kit = 0;
  // If rows 0 and 3 have the same kind, row 3 is written first and row 0 then replaces it.
  for (int32_t i = g_environmentalDamageDB.GetNumRecords() - 1; i >= 0; --i) {
    const EnvironmentalDamageRec* rec = g_environmentalDamageDB.GetRecordByIndex(i);
    // The unsigned cast turns a negative kind into a huge one, so a single test keeps both bad
    // ends out of the array.
    if (uint32_t(rec->m_col1) < UNIT_ENVIRONMENTAL_DAMAGE_KINDS) s_environmentalDamageKits[rec->m_col1] = rec->m_col2;
  }
  UnitGlobalsSetFlagBit0(false);
  UnitMovementReset();
  s_showFootPrintParticles = Register("showfootprintparticles", "toggles rendering of footprint particles", 1, "1", 1);
}

void UnitClientShutdown(NetClient* connection) {
  if (connection) UnitMovementUnregisterHandlers(connection);
}

void UnitClientReleaseLists() {}

// Returns 0 for a kind out of range as well as for one without a row, so callers cannot tell the
// two apart.
int32_t UnitEnvironmentalDamageKit(uint32_t kind) {
  return kind < UNIT_ENVIRONMENTAL_DAMAGE_KINDS ? s_environmentalDamageKits[kind] : 0;
}

// Before registration (tools, tests) the defaults hold.
bool UnitShowBreath() { return On(s_showBreath, true); }
bool UnitShowFootprintParticles() { return On(s_showFootPrintParticles, true); }
bool UnitShowPetMeleeDamage() { return On(s_petMeleeDamage, true); }
bool UnitShowPetSpellDamage() { return On(s_petSpellDamage, true); }
bool UnitShowPetNamePlates() { return On(s_petNamePlates, true); }
