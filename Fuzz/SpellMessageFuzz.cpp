// libFuzzer harness of the spell messages: every input is a run of server messages
// (see SpellMessageFuzzInput.h) dispatched through the message layer to the 18
// spell handlers, with the active player and a creature in view, a small Spell
// table and the game events delivered to nobody. The target block of the spell
// start and release is read from the fuzzer's bytes. Any crash, hang or sanitizer
// report is a fault. The casters are made anew for every input.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <vector>

#include "ClientDBRead.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "KdbcWriter.h"
#include "ObjectFuzzMirror.h"
#include "ScriptEvents.h"
#include "SpellCooldowns.h"
#include "SpellFailure.h"
#include "SpellMessageFuzzInput.h"
#include "SpellMessages.h"
#include "SpellValues.h"
#include "UpdateBuilder.h"

namespace {

using namespace objfuzz;

const MESSAGE_HANDLER s_handlers[] = {
    SpellOnCastResult,       SpellOnSpellStartOrGo,   SpellOnSpellStartOrGo,   SpellOnSpellFailure,
    SpellOnPetCastFailed,    SpellOnSpellCooldown,    SpellOnItemCooldown,     SpellOnCooldownEvent,
    SpellOnCooldownEvent,    SpellOnCooldownCheat,    SpellOnPetTameFailure,   SpellOnSpellDelayed,
    SpellOnChannelStart,     SpellOnChannelUpdate,    SpellOnAddDynamicTarget, SpellOnPlaySpellVisual,
    SpellOnSetSpellModifier, SpellOnSetSpellModifier,
};
static_assert(sizeof(s_handlers) / sizeof(s_handlers[0]) == spellfuzz::kOpcodeCount, "one handler per opcode");

void LoadSpells() {
  KdbcWriter writer(SpellRec::kColumnKinds);
  for (uint32_t spell : spellfuzz::kSpells) {
    writer.Row();
    for (size_t c = 0; c < writer.Kinds().size(); ++c) {
      if (writer.Kinds()[c] == 's')
        writer.Str(c == 111 ? "Spell" : "");
      else
        writer.I32(c == 0 ? int32_t(spell) : c == 5 && spell == 134 ? 0x400002 : c == 34 && spell == 133 ? 134 : 0);
    }
  }
  KdbcWriter::Bytes bytes = writer.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  g_spellDB.LoadFrom(&file);
}

void MakeCasters() {
  using namespace testupdate;
  Move stand;
  stand.z = 0.5f;
  Bytes update = Update({Create(spellfuzz::kPlayer, 4, stand, {{20, 100}, {26, 100}}, 0x1),
                         Create(spellfuzz::kCreature, 3, stand, {{20, 50}, {26, 50}})},
                        false);
  Bytes message = Message(169, update);
  Dispatch(169, message.b.data() + 2, message.b.size() - 2);
}

void Teardown() {
  for (uint16_t opcode : spellfuzz::kOpcodes) NetClientClearMessageHandler(g_client, NETMESSAGE(opcode));
  SpellClearAllHistory();
  StopMirror();
  FrameScript_SetEventNames(nullptr, 0);
  FrameScript_Destroy();
  MovementSetHooks(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartHome("SpellMessageFuzz");
  LoadSpells();
  FrameScript_Initialize();
  ScriptEventNames();
  FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
  StartMirror();
  for (uint32_t i = 0; i < spellfuzz::kOpcodeCount; ++i)
    NetClientSetMessageHandler(g_client, NETMESSAGE(spellfuzz::kOpcodes[i]), s_handlers[i], nullptr);
  SpellModifiersClear();
  atexit(Teardown);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MakeCasters();
  while (size >= 4) {
    uint16_t opcode = spellfuzz::kOpcodes[data[0] % spellfuzz::kOpcodeCount];
    uint64_t guid = spellfuzz::kCasters[data[1] % spellfuzz::kCasterCount];
    size_t bytes = size_t(data[2]) | (size_t(data[3]) << 8);
    data += 4;
    size -= 4;
    if (bytes > size) bytes = size;
    std::vector<uint8_t> body;
    for (uint32_t i = 0; i < spellfuzz::CasterGuids(opcode); ++i)
      body.insert(body.end(), reinterpret_cast<const uint8_t*>(&guid), reinterpret_cast<const uint8_t*>(&guid) + 8);
    body.insert(body.end(), data, data + bytes);
    Dispatch(opcode, body.data(), body.size());
    data += bytes;
    size -= bytes;
    g_now += 97;
  }
  ClntObjMgrFreeAllObjects();
  ClntObjMgrRegisterHandlers();
  SpellClearAllHistory();
  return 0;
}
