// What the spell-message and spell-list tests share: the object tests' world
// (a manager fed by a connection, units from create blocks), Spell rows written
// as a client table, and an interpreter with the game-event table whose events
// are recorded as "NAME:arg1,arg2;".
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "FrameScriptObject.h"
#include "Net/NetClient.h"
#include "ScriptEventRecorder.h"
#include "UpdateBuilder.h"

namespace spelltest {

// Spell columns of the tests.
enum : int {
  kColCraftType = 3,
  kColAttributes = 5,
  kColAttributesEx = 6,
  kColNextSpell = 34,
  kColEffect0 = 56,
  kColEffectMisc0 = 98,
  kColVisual = 107,
};

struct SpellRow {
  int32_t id;
  std::map<int, int32_t> columns;
  std::string name;
};
// The Spell table of these rows, loaded once per test program (a table loads once).
void LoadSpells(const std::vector<SpellRow>& rows);

// A world with an interpreter: EnterWorld, the game events recorded, globals set
// by Lua code.
class World {
public:
  void SetUp();
  void TearDown();
  // A unit (type 3) or player (type 4; active adds the create flag) in view.
  void AddUnit(uint64_t guid, uint8_t typeId, bool active = false, testupdate::Fields fields = {});
  bool Run(const std::string& code);

  NetClient m_client;
  ScriptEventRecorder m_events;  // events since the last Take, with three arguments
};

// The bytes of a handler's message body, read through a CDataStore.
using Body = testupdate::Bytes;

}  // namespace spelltest
