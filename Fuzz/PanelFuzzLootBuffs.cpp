// The panels' fuzzer families of the loot window and the buffs. Each input is a run
// of records, a selector byte, a u16 length and the body, over a world of the active
// player beside a dead boar (made anew for every input):
// - "loot": the loot answer, a removed slot, cleared money and the release answer
//   through the player's handlers, clicks on the window's slots and its script
//   functions with the body's numbers; the awaited item records answer after the
//   input (some known, one bound on pickup);
// - "aura": SMSG_UPDATE_AURA_DURATION through the player's handler, the player's
//   aura words and flags from the body, the buff functions with the body's numbers
//   and filter text, the clock stepped.
// Any crash or sanitizer report is a fault.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BuffFrame.h"
#include "CGObject_C.h"
#include "ConsoleCommand.h"
#include "DBCacheInstances.h"
#include "DBServerRecords.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "GameUIServices.h"
#include "GameUIServicesDouble.h"
#include "LootFrame.h"
#include "LootPanelInstall.h"
#include "LootPanelTestJoins.h"
#include "ObjectFields.h"
#include "ObjectFuzzMirror.h"
#include "PanelFuzzFamily.h"
#include "PlayerMessages.h"
#include "PlayerPanelHooks.h"
#include "SClock.h"
#include "ScriptEvents.h"
#include "SpellPanelsInstall.h"
#include "SpellPanelsTestJoins.h"
#include "UpdateBuilder.h"

namespace {

using namespace objfuzz;

const uint64_t kPlayer = 0x0000000000000043ull;
const uint64_t kBoar = 0xF130000000000200ull;
const uint16_t kLootOpcodes[] = {350, 351, 352, 355};  // response, release, removed, money cleared
const uint16_t kAuraDuration = 309;
// Items 1..4 have records (4 is bound on pickup); the others are asked for.
const uint32_t kKnownItems = 4;

uint64_t s_micros = 1000000;
uint64_t Micros() { return s_micros; }

std::vector<int32_t> s_asked;

void AddItems() {
  for (uint32_t entry = 1; entry <= kKnownItems; ++entry) {
    ItemStats_C record;
    std::memset(static_cast<void*>(&record), 0, sizeof(record));
    static char s_name[] = "Fuzz Item";
    record.m_name[0] = s_name;
    record.m_values[1] = entry;
    record.m_values[5] = entry % 2 ? 13 : 0;
    record.m_bonding = entry == kKnownItems ? 1 : 0;
    g_itemCache.AddRecord(&record, int32_t(entry));
  }
}

bool s_ownMirror = false;

// Everything SetUp made goes, so the leak check sees a clean end.
void Teardown() {
  GameUIScriptModule(GAMEUISCRIPT_BUFFS).unregisterFunctions();
  GameUIScriptModule(GAMEUISCRIPT_LOOT).unregisterFunctions();
  SpellPanelsRemove();
  LootPanelRemove();
  PlayerSetPanelHooks(nullptr);
  GameUINetDoubleSet(nullptr);
  SClockSetSource(nullptr);
  if (s_ownMirror) {
    NetClientClearMessageHandler(g_client, NETMESSAGE(kAuraDuration));
    for (uint16_t opcode : kLootOpcodes) NetClientClearMessageHandler(g_client, NETMESSAGE(opcode));
    StopMirror();
    ConsoleCommandDestroy();
  }
}

void SetUp() {
  static bool s_ready = false;
  if (s_ready) return;
  s_ready = true;
  // The families share the fuzzer's one mirror (the first to run makes it and ends it).
  if (!g_client) {
    StartHome("PanelMessagesFuzz");
    StartMirror();
    s_ownMirror = true;
  }
  // The interpreter ends after Teardown, which unregisters these families' functions.
  PanelFuzzStartScripts();
  atexit(Teardown);
  SClockSetSource(Micros);
  GAMEUIWORLDHOOKS ui = GameUIWorld();
  GameUIWorldSetHooks(&ui);
  GAMEUINETDOUBLE net = {[](CDataStore*) { return int32_t(1); }, [](NETMESSAGE, MESSAGE_HANDLER, void*) {},
                         [](NETMESSAGE) {}};
  GameUINetDoubleSet(&net);
  LootPanelTestInstall();
  SpellPanelsTestInstall();
  GameUIScriptModule(GAMEUISCRIPT_LOOT).registerFunctions();
  GameUIScriptModule(GAMEUISCRIPT_BUFFS).registerFunctions();
  for (uint32_t i = 0; i < PlayerMessageCount(); ++i) {
    uint16_t opcode = uint16_t(PlayerMessageOpcode(i));
    bool ours = opcode == kAuraDuration;
    for (uint16_t loot : kLootOpcodes) ours = ours || opcode == loot;
    if (ours) NetClientSetMessageHandler(g_client, PlayerMessageOpcode(i), PlayerMessageHandler(i), nullptr);
  }
  AddItems();
  GameUIModule(GAMEUIMODULE_BUFFS).initialize();
  GameUIModule(GAMEUIMODULE_LOOT).initialize();
}

void MakeWorld() {
  using namespace testupdate;
  Bytes player = Create(kPlayer, 4, Move(), {{UNIT_FIELD_HEALTH, 100}, {UNIT_FIELD_MAXHEALTH, 100}}, 0x1);
  Bytes boar = Create(kBoar, 3, Move(), {{UNIT_FIELD_HEALTH, 0}, {UNIT_FIELD_MAXHEALTH, 100}}, 0);
  Bytes message = Message(169, Update({player, boar}, false));
  Dispatch(169, message.b.data() + 2, message.b.size() - 2);
  GameUIModule(GAMEUIMODULE_BUFFS).enterWorld();
}

void EndWorld() {
  GameUIModule(GAMEUIMODULE_LOOT).leaveWorld();
  GameUIModule(GAMEUIMODULE_BUFFS).leaveWorld();
  LootFrameSetLoot(0, 0, 0);
  for (int32_t item : s_asked) g_itemCache.RecordNotFound(item);
  s_asked.clear();
  ClntObjMgrFreeAllObjects();
  ClntObjMgrRegisterHandlers();
}

void RunScript(const std::string& code) { FrameScript_ExecuteText(code.c_str(), "fuzz"); }

// Runs the records; each record's selector and body go to step.
template <class STEP>
void Records(const uint8_t* data, size_t size, STEP step) {
  MakeWorld();
  while (size >= 3) {
    uint8_t selector = data[0];
    size_t bytes = size_t(data[1]) | (size_t(data[2]) << 8);
    data += 3;
    size -= 3;
    if (bytes > size) bytes = size;
    step(selector, data, bytes);
    data += bytes;
    size -= bytes;
    g_now += 97;
    s_micros += 97000;
  }
  EndWorld();
}

void LootStep(uint8_t selector, const uint8_t* body, size_t bytes) {
  uint32_t n = PanelFuzzWord(body, bytes, 0);
  switch (selector % 8) {
    case 0: {
      // The boar's loot answer from the body: its money, count and entries.
      std::vector<uint8_t> answer(9);
      std::memcpy(answer.data(), &kBoar, 8);
      answer[8] = 2;
      answer.insert(answer.end(), body, body + bytes);
      // The items named get asked for; the cache answers after the input.
      for (size_t at = 15; at + 4 <= answer.size() && s_asked.size() < 64; at += 21)
        s_asked.push_back(int32_t(PanelFuzzWord(answer.data(), answer.size(), at)));
      Dispatch(kLootOpcodes[0], answer.data(), answer.size());
      break;
    }
    case 1:
    case 2:
    case 3: Dispatch(kLootOpcodes[selector % 8], body, bytes); break;
    case 4: LootFrameClickSlot(n); break;
    case 5:
      RunScript("GetNumLootItems() GetLootSlotInfo(" + std::to_string(int32_t(n)) + ") GetLootSlotLink(" +
                std::to_string(int32_t(n)) + ") LootSlotIsItem(" + std::to_string(n) + ") LootSlotIsCoin(" +
                std::to_string(n % 20) + ") IsFishingLoot()");
      break;
    case 6: RunScript("LootSlot(" + std::to_string(int32_t(n)) + ")"); break;
    default:
      if (n % 2) RunScript("CloseLoot(" + std::to_string(n % 3) + ")");
      for (int32_t item : s_asked) g_itemCache.RecordNotFound(item);
      s_asked.clear();
      break;
  }
}

void AuraStep(uint8_t selector, const uint8_t* body, size_t bytes) {
  uint32_t n = PanelFuzzWord(body, bytes, 0);
  switch (selector % 5) {
    case 0: Dispatch(kAuraDuration, body, bytes); break;
    case 1: {
      // Aura words and flag words from the body, five bytes a choice: which word, its value.
      testupdate::Fields fields;
      for (size_t at = 0; at + 5 <= bytes && fields.size() < 64; at += 5) {
        uint32_t word = body[at] % (UNIT_FIELD_AURA_SLOTS + UNIT_FIELD_AURA_SLOTS / 8);
        uint32_t index =
            word < UNIT_FIELD_AURA_SLOTS ? UNIT_FIELD_AURA + word : UNIT_FIELD_AURAFLAGS + word - UNIT_FIELD_AURA_SLOTS;
        fields[index] = PanelFuzzWord(body, bytes, at + 1);
      }
      testupdate::Bytes values = testupdate::Values(kPlayer, fields);
      testupdate::Bytes message = testupdate::Message(169, testupdate::Update({values}, false));
      Dispatch(169, message.b.data() + 2, message.b.size() - 2);
      break;
    }
    case 2: {
      std::string filter;
      for (size_t at = 4; at < bytes && filter.size() < 80; ++at)
        if (body[at] >= 0x20 && body[at] < 0x7F && body[at] != '\'' && body[at] != '\\') filter += char(body[at]);
      RunScript("GetPlayerBuff(" + std::to_string(int32_t(n)) + ", '" + filter + "')");
      break;
    }
    case 3:
      RunScript("GetPlayerBuffTexture(" + std::to_string(int32_t(n)) + ") GetPlayerBuffTimeLeft(" +
                std::to_string(int8_t(n)) + ") CancelPlayerBuff(" + std::to_string(n % 64) + ")");
      break;
    default: s_micros += uint64_t(n) * 1000; break;
  }
}

void RunLoot(const uint8_t* data, size_t size) {
  SetUp();
  Records(data, size, LootStep);
}

void RunAura(const uint8_t* data, size_t size) {
  SetUp();
  Records(data, size, AuraStep);
}

const bool s_loot = PanelFuzzRegister("loot", RunLoot);
const bool s_aura = PanelFuzzRegister("aura", RunAura);

}  // namespace
