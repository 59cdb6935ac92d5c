// SMSG_PERIODICAURALOG and SMSG_SPELLLOGEXECUTE among 200 units near the active
// player, through the message layer, each entry range-checked and written as its
// combat-log line (periodic lines on), against the plain version of the same work:
// the same fields read, the units found and range-checked, the lines formatted.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "BenchCompare.h"
#include "ClientDBRead.h"
#include "ConsoleVar.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "GameUIServices.h"
#include "GameUIServicesDouble.h"
#include "GameUITarget.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "PlayerSpellLog.h"
#include "ScriptEvents.h"
#include "TestClientDB.h"
#include "UnitCombat.h"
#include "UnitMovement.h"

using namespace testupdate;

namespace {

// Times the handling of two combat-log messages and of a plain reader given the same bytes. World
// builds a client with the player, the units, the strings and the handlers; Run makes all the
// messages first and then dispatches one per iteration. The reference side takes its messages from
// the same builders, but looks the units up in Plain and formats into its ring of chat lines. A
// change to a message's layout therefore has to be made in its builder and in its plain reader
// together.
const uint64_t kPlayer = 7;
const uint64_t kUnit = 0xF130000000000000ull;
const uint32_t kUnits = 200;
// Twice the unit count, and the builders take m modulo kUnits, so messages m and m + 200 are
// identical and each unit acts twice per round.
const uint32_t kMessages = 400;
const uint32_t kSpell = 300;

// The doubled backslash leaves \' in the script text, which keeps the apostrophe inside the
// single-quoted string.
const char kStrings[] =
    "PERIODICAURADAMAGEOTHEROTHER = '%s suffers %d %s damage from %s\\'s %s.' "
    "HEALEDOTHEROTHER = '%s\\'s %s heals %s for %d.' ";

// Fills a table once per process. World is built anew for each run but its destructor leaves the
// tables loaded, so later calls find the table loaded and leave it alone.
template <class T>
void Load(KelClientDB<T>* table, dbtest::KdbcWriter& w) {
  dbtest::Bytes bytes = w.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  if (!table->IsLoaded()) table->LoadFrom(&file);
}

// A row with the given integer columns and one text column; every other value 0.
void Row(dbtest::KdbcWriter& w, uint32_t id, size_t textColumn, const char* text) {
  w.Row();
  // Walks the columns in order, since each must receive a value of its own kind. The text is
  // written only if textColumn is a string column.
  for (size_t c = 0; c < w.Kinds().size(); ++c) {
    if (w.Kinds()[c] == 's')
      w.Str(c == textColumn ? text : "");
    else
      w.I32(c == 0 ? int32_t(id) : 0);
  }
}

int32_t Dropped(CDataStore*) { return 1; }

// Everything the handlers need, set up for one run. The destructor takes down the handlers, the
// active mover and the objects before it drops the hooks and destroys the script system, so that
// the next World can start afresh.
struct World {
  NetClient client;
  World() {
    objtest::EnterWorld(&client);
    ObjectClientSetHooks(nullptr);
    FrameScript_Initialize();
    ScriptEventNames();
    FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
    FrameScript_ExecuteText(kStrings, "strings");
    dbtest::KdbcWriter spells(SpellRec::kColumnKinds);
    Row(spells, kSpell, 111, "Sample Bolt");
    Load(&g_spellDB, spells);
    dbtest::KdbcWriter schools(ResistancesRec::kColumnKinds);
    Row(schools, 2, 3, "Fire");
    Load(&g_resistancesDB, schools);
    // Static because its address is handed over; the destructor puts null in its place.
    static GAMEUIWORLDHOOKS world = {};
    GameUIWorldSetHooks(&world);
    static const GAMEUINETDOUBLE net = {Dropped, [](NETMESSAGE, MESSAGE_HANDLER, void*) {}, [](NETMESSAGE) {}};
    GameUINetDoubleSet(&net);
    Move here;
    objtest::DispatchUpdate(&client, {Create(kPlayer, 4, here, {{UNIT_FIELD_HEALTH, 100}}, 0x1)});
    UnitSetActiveMover(kPlayer);
    // Four updates of 50 units each. The inner loop doesn't check kUnits, so the count must stay a
    // multiple of 50: 210 would create units up to index 249.
    for (uint32_t i = 0; i < kUnits; i += 50) {
      std::vector<Bytes> blocks;
      for (uint32_t k = i; k < i + 50; ++k) {
        Move move;
        // Rows of 20 units, one apart. The farthest stands at (19, 9), a squared distance of 442
        // from the origin, well inside the 900 that the plain version allows.
        move.x = float(k % 20);
        move.y = float(k / 20);
        blocks.push_back(Create(kUnit + k, 3, move, {{UNIT_FIELD_HEALTH, 1000}, {UNIT_FIELD_MAXHEALTH, 1000}}));
      }
      objtest::DispatchUpdate(&client, blocks, false);
    }
    UnitCombatInitialize();
    NetClientSetMessageHandler(&client, SMSG_SPELLLOGEXECUTE, PlayerOnSpellLogExecute, nullptr);
    CVar_Set(CVar_Lookup("CombatLogPeriodicSpells"), "1", true, false, false);
  }
  ~World() {
    NetClientClearMessageHandler(&client, SMSG_SPELLLOGEXECUTE);
    UnitCombatShutdown();
    GameUITargetReset();
    UnitClearActiveMover();
    objtest::LeaveWorld();
    GameUINetDoubleSet(nullptr);
    GameUIWorldSetHooks(nullptr);
    FrameScript_SetEventNames(nullptr, 0);
    FrameScript_Destroy();
  }
};

// Message m: unit m's aura ticks on its neighbour, fire damage then a heal.
Bytes PeriodicMessage(uint32_t m) {
  Bytes b;
  // Target, caster, spell and entry count make a 24-byte head. The damage entry that follows takes
  // 16 bytes and the heal entry 8. For m = 199 the target wraps round to unit 0.
  b.u64(kUnit + (m + 1) % kUnits).u64(kUnit + m % kUnits).u32(kSpell).u32(2);
  b.u32(3).u32(12).u32(2).u32(0);
  b.u32(8).u32(5);
  return Message(SMSG_PERIODICAURALOG, b);
}

// Message m: unit m's spell heals its two neighbours.
Bytes ExecuteMessage(uint32_t m) {
  Bytes b;
  // Again a 24-byte head, ending in the target count at offset 20. Each target then takes 12
  // bytes, a guid and an amount.
  b.u64(kUnit + m % kUnits).u32(kSpell).u32(1).u32(10).u32(2);
  b.u64(kUnit + (m + 1) % kUnits).u32(7).u64(kUnit + (m + 2) % kUnits).u32(9);
  return Message(SMSG_SPELLLOGEXECUTE, b);
}

// The messages are built before the timed loop, so only their dispatch is measured. World is
// local, so its destructor has run before the next benchmark begins.
void Run(benchmark::State& state, Bytes (*make)(uint32_t)) {
  World world;
  std::vector<Bytes> messages;
  for (uint32_t m = 0; m < kMessages; ++m) messages.push_back(make(m));
  uint32_t i = 0;
  for (auto _ : state) objtest::Dispatch(&world.client, messages[i++ % kMessages]);
  state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_PeriodicAuraLog(benchmark::State& state) { Run(state, PeriodicMessage); }
BENCHMARK(BM_PeriodicAuraLog);

void BM_SpellLogExecute(benchmark::State& state) { Run(state, ExecuteMessage); }
BENCHMARK(BM_SpellLogExecute);

// Reference: the plain version of the same work. The same fields read from the same
// bytes; both sides found in a hash table of units (name, position) and range-checked
// against the player; the line's text found by its token in a hash table of strings
// (a missing one gives the warning line) and formatted with snprintf into a ring of
// chat lines.
struct PlainUnit {
  std::string name;
  float x, y;
};

struct Plain {
  std::unordered_map<uint64_t, PlainUnit> units;
  std::unordered_map<std::string, std::string> strings;
  std::vector<std::array<char, 512>> chat = std::vector<std::array<char, 512>>(64);
  // Counts lines without being reset. When it overflows the ring stays in step, because 2^32 is a
  // multiple of 64.
  uint32_t next = 0;

  Plain() {
    for (uint32_t k = 0; k < kUnits; ++k) units[kUnit + k] = {"Unknown Being", float(k % 20), float(k / 20)};
    strings["PERIODICAURADAMAGEOTHEROTHER"] = "%s suffers %d %s damage from %s's %s.";
    strings["HEALEDOTHEROTHER"] = "%s's %s heals %s for %d.";
  }
  // Null means either unknown or out of range, so callers need a single test. The distance is
  // taken from the origin, where this version assumes the player to be.
  const PlainUnit* Near(uint64_t guid) const {
    auto it = units.find(guid);
    if (it == units.end()) return nullptr;
    const PlainUnit& u = it->second;
    return u.x * u.x + u.y * u.y < 30.0f * 30.0f ? &u : nullptr;
  }
  // The text of base + form word, or null after the warning line.
  const char* Format(const char* base) {
    // The longest token built here, PERIODICAURADAMAGEOTHEROTHER, has 28 characters and fits. The
    // pointer returned points into the map's string and stays good because the map isn't changed
    // after construction.
    char token[64];
    snprintf(token, sizeof(token), "%s%s", base, "OTHEROTHER");
    auto it = strings.find(token);
    if (it != strings.end()) return it->second.c_str();
    snprintf(Line(), 512, "Warning, string %s not found in stringfile.", token);
    return nullptr;
  }
  char* Line() { return chat[next++ % chat.size()].data(); }
};

// memcpy because the fields can lie at unaligned addresses, where reading through a cast pointer
// would be undefined.
uint32_t U32(const uint8_t* p) {
  uint32_t v;
  memcpy(&v, p, 4);
  return v;
}
uint64_t U64(const uint8_t* p) {
  uint64_t v;
  memcpy(&v, p, 8);
  return v;
}

// Writes nothing unless both units are near. The loop stops at the stated count or when fewer than
// 8 bytes are left, whichever comes first.
void PlainPeriodic(Plain& plain, const uint8_t* p, const uint8_t* end) {
  uint64_t target = U64(p), caster = U64(p + 8);
  uint32_t count = U32(p + 20);
  const PlainUnit* t = plain.Near(target);
  const PlainUnit* c = plain.Near(caster);
  if (!t || !c) return;
  const uint8_t* q = p + 24;
  for (uint32_t i = 0; i < count && q + 8 <= end; ++i) {
    uint32_t kind = U32(q);
    // Entry kinds differ in length: kind 3 takes 16 bytes and the others are stepped over as 8.
    // The sample message thus advances from 24 to 40 and then to 48, its end.
    if (kind == 3 && q + 16 <= end) {
      if (const char* format = plain.Format("PERIODICAURADAMAGE"))
        snprintf(plain.Line(), 512, format, t->name.c_str(), int32_t(U32(q + 4)), "Fire", c->name.c_str(),
                 "Sample Bolt");
      q += 16;
    } else {
      // Called for its side effect: PERIODICAURAHEALOTHEROTHER isn't among the strings, so this
      // writes the warning line.
      plain.Format("PERIODICAURAHEAL");
      q += 8;
    }
  }
}

void PlainExecute(Plain& plain, const uint8_t* p, const uint8_t* end) {
  const PlainUnit* c = plain.Near(U64(p));
  uint32_t targets = U32(p + 20);
  const uint8_t* q = p + 24;
  for (uint32_t i = 0; i < targets && q + 12 <= end; ++i, q += 12) {
    const PlainUnit* t = plain.Near(U64(q));
    // The text is looked up only when both sides are near, so a distant target costs no chat line.
    const char* format = c && t ? plain.Format("HEALED") : nullptr;
    if (format)
      snprintf(plain.Line(), 512, format, c->name.c_str(), "Sample Bolt", t->name.c_str(), int32_t(U32(q + 8)));
  }
}

void BM_ReferenceReadLogs(benchmark::State& state, Bytes (*make)(uint32_t),
                          void (*plainRead)(Plain&, const uint8_t*, const uint8_t*)) {
  std::vector<Bytes> messages;
  for (uint32_t m = 0; m < kMessages; ++m) messages.push_back(make(m));
  Plain plain;
  uint32_t i = 0;
  for (auto _ : state) {
    const Bytes& message = messages[i++ % kMessages];
    // The fields start after the first two bytes of the message, so the readers' offsets count
    // from there.
    plainRead(plain, message.b.data() + 2, message.b.data() + message.b.size());
    benchmark::DoNotOptimize(plain.chat.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_ReferenceReadPeriodic(benchmark::State& state) { BM_ReferenceReadLogs(state, PeriodicMessage, PlainPeriodic); }
BENCHMARK(BM_ReferenceReadPeriodic);
void BM_ReferenceReadExecute(benchmark::State& state) { BM_ReferenceReadLogs(state, ExecuteMessage, PlainExecute); }
BENCHMARK(BM_ReferenceReadExecute);
BENCH_COMPARE(BM_PeriodicAuraLog, BM_ReferenceReadPeriodic);
BENCH_COMPARE(BM_SpellLogExecute, BM_ReferenceReadExecute);

}  // namespace
