// libFuzzer harness of the hub's outside inputs: the first byte of an input
// chooses the reader, the rest is its data. The hub's own server messages (the
// next byte picks the opcode, one of them not the hub's), attack records and
// damage kinds from the combat messages, zone texts from the world's area table,
// and the portrait light commands with any arguments. Any crash or sanitizer report is a fault: bad data is dropped.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "ConsoleCommand.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "FuzzActivePlayer.h"
#include "FuzzOsFiles.h"
#include "GameUICombat.h"
#include "GameUICorpse.h"
#include "GameUIMessages.h"
#include "GameUIServices.h"
#include "GameUIServicesDouble.h"
#include "GameUIZone.h"
#include "Net/Opcodes.h"
#include "ObjectCombat.h"
#include "Portrait.h"
#include "ScriptEvents.h"

namespace {

const uint64_t kPlayer = 1;
const uint64_t kOther = 2;

uint64_t Target() { return kOther; }
int32_t NoSend(CDataStore*) { return 1; }
void NoHandler(NETMESSAGE, MESSAGE_HANDLER, void*) {}
void NoClear(NETMESSAGE) {}

const NETMESSAGE kOpcodes[] = {
    MSG_CORPSE_QUERY, SMSG_CORPSE_RECLAIM_DELAY, SMSG_GM_PLAYER_INFO, CMSG_GM_REQUEST_PLAYER_INFO,
    SMSG_PLAY_MUSIC,  SMSG_PLAY_OBJECT_SOUND,    SMSG_MESSAGECHAT};

void Teardown() {
  objfuzz::StopMirror();
  PortraitShutdown();
  GameUIFreeZoneText();
  FrameScript_SetEventNames(nullptr, 0);
  FrameScript_Destroy();
  ConsoleCommandDestroy();
}

CDataStore* Borrow(CDataStore& msg, std::vector<uint8_t>& body) {
  msg.m_data = body.data();
  msg.m_alloc = CDataStore::BORROWED;
  msg.m_size = uint32_t(body.size());
  msg.m_read = 0;
  return &msg;
}

void AttackRecord(const std::vector<uint8_t>& body) {
  AttackerStateInfo record;
  AttackerStateInfoClear(record);
  if (!body.empty()) memcpy(&record, body.data(), body.size() < sizeof(record) ? body.size() : sizeof(record));
  record.victim = body.empty() ? 0 : (body[0] & 3);
  GameUIFireUnitCombatMelee(record);
  uint32_t kind = body.size() > 1 ? body[1] : 0;
  GameUIFireEnvironmentalDamage(kind, record.totalDamage);
  GameUIFireUnitSpellMiss(record.victim, kind);
  GameUIFireUnitCombatWound(record.victim, record.totalDamage, record.subDamage[0].school, record.hitInfo);
}

const char* const kLightCommands[] = {"PLightInfo",     "PLightEnable",   "PLightOmni",      "PLightDirPos",
                                      "PLightAmbColor", "PLightDirColor", "PLightAmbIntens", "PLightDirIntens"};

// One light command (chosen by the first byte) with the rest as its arguments.
void LightCommand(const std::vector<uint8_t>& body) {
  if (body.empty()) return;
  std::string line = kLightCommands[body[0] % 8];
  line += ' ';
  for (size_t i = 1; i < body.size(); ++i) line += body[i] == '\n' || body[i] == 0 ? ' ' : char(body[i]);
  ConsoleCommandExecute(line.c_str(), false);
}

void ZoneTexts(const std::vector<uint8_t>& body) {
  std::vector<std::string> texts(4);
  size_t part = 0;
  for (size_t i = 1; i < body.size() && part < texts.size(); ++i) {
    if (body[i] == 0)
      ++part;
    else
      texts[part] += char(body[i]);
  }
  int32_t zone = body.empty() ? 0 : body[0] % 4;
  GameUISetZoneText(zone, texts[0].c_str(), part > 1 ? texts[1].c_str() : nullptr, texts[2].c_str(), zone & 1);
  GameUISetMinimapZoneText(texts[3].c_str());
  CorpseCheckRange();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzStartOsFiles("GameUIHubFuzz");
  ConsoleCommandInitialize();
  GAMEUIWORLDHOOKS world = {};
  world.targetGuid = Target;
  GameUIWorldSetHooks(&world);
  const GAMEUINETDOUBLE net = {NoSend, NoHandler, NoClear};
  GameUINetDoubleSet(&net);
  GAMEUISOUNDDOUBLE sound = {};
  GameUISoundDoubleSet(&sound);
  FrameScript_Initialize();
  ScriptEventNames();
  FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
  PortraitRegisterLightCommands();
  objfuzz::StartMirror();
  objfuzz::CreateActivePlayer(kPlayer);
  // The target: another player in view, away from the player.
  testupdate::Move at;
  at.x = at.y = at.z = 2.0f;
  const testupdate::Bytes other = testupdate::Create(kOther, 4, at, {});
  const testupdate::Bytes message = testupdate::Message(169, testupdate::Update({other}, false));
  objfuzz::Dispatch(169, message.b.data() + 2, message.b.size() - 2);
  atexit(Teardown);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  std::vector<uint8_t> body(data + 2, data + size);
  CDataStore msg;
  switch (data[0] % 4) {
    case 0: {
      NETMESSAGE id = kOpcodes[data[1] % (sizeof(kOpcodes) / sizeof(kOpcodes[0]))];
      GameUIHubMessageHandler(nullptr, id, 0, Borrow(msg, body));
      break;
    }
    case 1: AttackRecord(body); break;
    case 2: LightCommand(body); break;
    default: ZoneTexts(body); break;
  }
  return 0;
}
