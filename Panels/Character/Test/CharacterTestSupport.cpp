/*
 * Builds and tears down the world in which the character window's tests run. SetUp puts a double
 * in place of the game UI's network, so handlers the modules register land in one static map and
 * messages they send land in a static list. Deliver then plays the server by calling a caught
 * handler directly, while TakeUiSent and EventsNamed hand a test what came out and empty the
 * record. The faction and slot-name tables are loaded once and shared by the tests.
 */
#include "CharacterTestSupport.h"

#include "Base/CDataStore.h"
#include "CharacterPanelsInstall.h"
#include "CharacterPanelsTestJoins.h"
#include "ClientDBRead.h"
#include "DBClient.h"
#include "GameUI.h"
#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "GameUIServices.h"
#include "GameUIServicesDouble.h"
#include "TestClientDB.h"

// Static because the network double's callbacks capture nothing and so have no fixture object to
// reach these through.
std::map<uint32_t, MESSAGE_HANDLER> CharacterTest::s_handlers;
std::vector<std::vector<uint8_t>> CharacterTest::s_uiSent;

namespace {

const GAMEUISCRIPTMODULE kModules[] = {GAMEUISCRIPT_CHARACTER_MODEL_METHODS, GAMEUISCRIPT_PAPER_DOLL,
                                       GAMEUISCRIPT_REPUTATION};

void LoadFactions() {
  dbtest::KdbcWriter rows(FactionRec::kColumnKinds);
  struct Row {
    int32_t id, index;
    int32_t races[4], classes[4], base[4];
    const char* name;
  };
  // The mixed case of the names matters: a plain byte sort gives Beta, Mid, Zeta, alpha, while one
  // ignoring case gives alpha, Beta, Mid, Zeta.
  const Row kRows[] = {
      // Race 1 gets 100 from entry 0, overridden by entry 2 (250); entry 1 (race 2)
      // and entry 3 (race 1 with a class the player lacks) do not apply.
      {6101, 0, {1, 2, 1, 1}, {0, 0, 0, 8}, {100, 900, 250, 4000}, "Zeta"},
      {6102, 1, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, "alpha"},
      {6103, 2, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, "Mid"},
      {6104, 3, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, "Beta"},
      {6105, 99, {1, 0, 0, 0}, {0, 0, 0, 0}, {5, 0, 0, 0}, "Outside"},
  };
  for (const Row& r : kRows) {
    // The values must follow the order of kColumnKinds: two numbers, three groups of four, eight
    // strings and a last number.
    rows.Row().I32(r.id).I32(r.index);
    for (int32_t v : r.races) rows.I32(v);
    for (int32_t v : r.classes) rows.I32(v);
    for (int32_t v : r.base) rows.I32(v);
    for (int i = 0; i < 8; ++i) rows.Str(r.name);
    rows.I32(0);
  }
  dbtest::Bytes bytes = rows.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(g_factionDB.LoadFrom(&file));
}

void LoadSlotNames() {
  dbtest::KdbcWriter rows(PaperDollItemFrameRec::kColumnKinds);
  // The number is the slot id scripts use, counted from 1 with 0 for ammunition;
  // GetInventorySlotInfo('mainhandslot') answers 16.
  rows.Row().Str("HeadSlot").Str("Interface\\PaperDoll\\UI-PaperDoll-Slot-Head").I32(1);
  rows.Row().Str("MainHandSlot").Str("Interface\\PaperDoll\\UI-PaperDoll-Slot-MainHand").I32(16);
  rows.Row().Str("AmmoSlot").Str("Interface\\PaperDoll\\UI-PaperDoll-Slot-Ammo").I32(0);
  dbtest::Bytes bytes = rows.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(g_paperDollItemFrameDB.LoadFrom(&file));
}

}  // namespace

void CharacterTestLoadTables() {
  static bool loaded = false;
  if (loaded) return;
  // Set before loading, so the global tables are filled at most once per process, even if a load
  // fails.
  loaded = true;
  LoadFactions();
  LoadSlotNames();
}

void CharacterTest::SetUp() {
  PanelsTest::SetUp();
  CharacterTestLoadTables();
  // Static storage keeps the pointer given to GameUINetDoubleSet valid after SetUp returns.
  static const GAMEUINETDOUBLE net = {[](CDataStore* msg) {
                                        // The bytes are copied out, so the record does not depend
                                        // on the message's lifetime.
                                        s_uiSent.emplace_back(msg->m_data, msg->m_data + msg->m_size);
                                        return int32_t(1);
                                      },
                                      [](NETMESSAGE id, MESSAGE_HANDLER handler, void*) { s_handlers[id] = handler; },
                                      [](NETMESSAGE id) { s_handlers.erase(id); }};
  GameUINetDoubleSet(&net);
  s_uiSent.clear();
  // Unit tokens name the object manager's objects; the player has control.
  GameUISetPlayerHasControl(1);
  CharacterPanelsTestInstall();
  // Both modules are initialized before the script functions are registered, and enter the world
  // only after that. A module may leave any of these callbacks null.
  for (GAMEUIMODULE module : {GAMEUIMODULE_PAPER_DOLL, GAMEUIMODULE_REPUTATION})
    if (GameUIModule(module).initialize) GameUIModule(module).initialize();
  for (GAMEUISCRIPTMODULE module : kModules) GameUIScriptModule(module).registerFunctions();
  for (GAMEUIMODULE module : {GAMEUIMODULE_PAPER_DOLL, GAMEUIMODULE_REPUTATION})
    if (GameUIModule(module).enterWorld) GameUIModule(module).enterWorld();
  // Drops the events raised by the setup itself, so a test starts with none pending.
  m_events.Take();
}

void CharacterTest::TearDown() {
  // Undoes SetUp: each module leaves the world before it shuts down, and the base fixture goes
  // last.
  for (GAMEUIMODULE module : {GAMEUIMODULE_PAPER_DOLL, GAMEUIMODULE_REPUTATION}) {
    if (GameUIModule(module).leaveWorld) GameUIModule(module).leaveWorld();
    if (GameUIModule(module).shutdown) GameUIModule(module).shutdown();
  }
  for (GAMEUISCRIPTMODULE module : kModules) GameUIScriptModule(module).unregisterFunctions();
  CharacterPanelsRemove();
  PanelsTest::TearDown();
}

bool CharacterTest::Deliver(uint32_t opcode, const std::vector<uint8_t>& body) {
  auto found = s_handlers.find(opcode);
  if (found == s_handlers.end()) return false;
  CDataStore msg;
  if (!body.empty()) msg.PutData(body.data(), uint32_t(body.size()));
  msg.Finalize();
  // The opcode goes in as an argument, not in the body. The handler is expected to return 1 for
  // malformed bodies too.
  EXPECT_EQ(found->second(nullptr, NETMESSAGE(opcode), 0, &msg), 1);
  return true;
}

std::vector<std::vector<uint8_t>> CharacterTest::TakeUiSent() {
  std::vector<std::vector<uint8_t>> sent;
  // Swapping empties the static list, so each message is returned once.
  sent.swap(s_uiSent);
  return sent;
}

std::string CharacterTest::EventsNamed(std::initializer_list<const char*> prefixes) {
  // Takes all pending events, so those that match no prefix are lost to later calls. The prefix
  // "UNIT_INVENTORY" keeps "UNIT_INVENTORY_CHANGED:player;".
  std::string all = m_events.Take(), kept;
  for (size_t at = 0; at < all.size();) {
    size_t end = all.find(';', at);
    std::string one = all.substr(at, end - at + 1);
    for (const char* prefix : prefixes)
      if (one.rfind(prefix, 0) == 0) kept += one;
    at = end + 1;
  }
  return kept;
}
