/*
 * Sets up an object world and a script interpreter for spell tests, and writes Spell rows into the
 * global table. World::SetUp starts the recorder last, once the interpreter and event names exist,
 * and TearDown undoes the steps in reverse.
 */
#include "SpellMessageTestSupport.h"

#include <gtest/gtest.h>

#include "ClientDBRead.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "ObjectFields.h"
#include "ObjectTestUtil.h"
#include "ScriptEvents.h"
#include "TestClientDB.h"

namespace spelltest {

// The first call's rows stay for the whole program; later rows are ignored without a failure.
void LoadSpells(const std::vector<SpellRow>& rows) {
  if (g_spellDB.IsLoaded()) return;
  dbtest::KdbcWriter writer(SpellRec::kColumnKinds);
  for (const SpellRow& row : rows) {
    writer.Row();
    for (size_t c = 0; c < writer.Kinds().size(); ++c) {
      if (writer.Kinds()[c] == 's') {
        writer.Str(c == 111 ? row.name : "");
      } else {
        // Column 0 takes the id whatever the map says. A row with id 5 and {34, 6} writes 5, then
        // 6 in column 34, and zero in the other number columns.
        auto it = row.columns.find(int(c));
        writer.I32(c == 0 ? row.id : it != row.columns.end() ? it->second : 0);
      }
    }
  }
  dbtest::Bytes bytes = writer.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(g_spellDB.LoadFrom(&file));
}

namespace {

// An event A with arguments 1 and 2 adds "A:1,2;"; a nil or false argument is left out along with
// its separator.
const char kRecord[] =
    "local t = event if arg1 then t = t .. ':' .. tostring(arg1) end "
    "if arg2 then t = t .. ',' .. tostring(arg2) end if arg3 then t = t .. ',' .. tostring(arg3) end "
    "recorded = (recorded or '') .. t .. ';'";

}  // namespace

void World::SetUp() {
  objtest::EnterWorld(&m_client);
  FrameScript_Initialize();
  ScriptEventNames();
  FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
  m_events.Start(kRecord);
}

void World::TearDown() {
  m_events.Stop();
  FrameScript_SetEventNames(nullptr, 0);
  FrameScript_Destroy();
  objtest::LeaveWorld();
}

void World::AddUnit(uint64_t guid, uint8_t typeId, bool active, testupdate::Fields fields) {
  testupdate::Move move;
  move.z = 1;
  fields.emplace(UNIT_FIELD_HEALTH, 10);
  fields.emplace(UNIT_FIELD_MAXHEALTH, 10);
  objtest::DispatchUpdate(&m_client, {testupdate::Create(guid, typeId, move, fields, active ? 0x1 : 0)});
}

bool World::Run(const std::string& code) { return FrameScript_ExecuteText(code.c_str(), "test") == 1; }

}  // namespace spelltest
