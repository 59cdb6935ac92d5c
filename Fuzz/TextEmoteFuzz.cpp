// libFuzzer harness of the text emotes: an input is a list of steps: server emotes
// (SMSG_TEXT_EMOTE) from senders whose names are known or not, emotes shown
// directly, names arriving, the world left and entered, senders the name cache
// knows as female and who the player is, over emote texts that fit their arguments and texts that do not.
// Every emote held back is answered at the end, so each input starts from an empty
// queue.
// Any crash or sanitizer report is a fault: bad messages are dropped, bad texts are
// shown as they stand.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "ChatFrame.h"
#include "ConsoleCommand.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "FuzzActivePlayer.h"
#include "FuzzOsFiles.h"
#include "FuzzTableRows.h"
#include "GameUIServices.h"
#include "GameUIServicesDouble.h"
#include "ScriptEvents.h"

namespace {

// GUIDs below 256: 1 is the player; names are known as the steps say.
bool s_named[256];
uint64_t s_player = 1;
bool s_female[256];  // senders with a female record in the name cache
std::vector<uint64_t> s_asked;

const char* NameOf(uint64_t guid) {
  if (guid < 256 && s_named[guid]) return guid == s_player ? "Me" : "Other";
  if (s_asked.size() < 1024) s_asked.push_back(guid);
  return nullptr;
}
int32_t NoSend(CDataStore*) { return 1; }
void NoHandler(NETMESSAGE, MESSAGE_HANDLER, void*) {}
void NoClear(NETMESSAGE) {}

// Emote 1 has every variant (texts 1-16), emote 2 only the untargeted ones, emote 3
// names a missing text, emote 4 an empty one.
void LoadTables() {
  KdbcWriter emotes(EmotesTextRec::kColumnKinds);
  std::map<size_t, int32_t> all = {{0, 1}};
  for (size_t v = 0; v < 16; ++v) all[3 + v] = int32_t(1 + v);
  FuzzTableRow(emotes, all, {{1, "WAVE"}});
  FuzzTableRow(emotes, {{0, 2}, {3 + 4, 3}, {3 + 12, 4}}, {{1, "NOD"}});
  FuzzTableRow(emotes, {{0, 3}, {3, 99}}, {{1, "BOW"}});
  FuzzTableRow(emotes, {{0, 4}, {3, 17}, {3 + 4, 17}}, {{1, "CRY"}});
  FuzzTableLoad(&g_emotesTextDB, emotes);
  const char* const texts[] = {"%s waves.",
                               "You wave at %s.",
                               "%s waves at you.",
                               "%s waves at %s.",
                               "%s %s %s",
                               "%s %d %s",
                               "%n%n",
                               "%2$s %1$s",
                               "%s nods.",
                               "%.99999s",
                               "%",
                               "%s%s%s%s",
                               "%s shrugs.",
                               "You wave.",
                               "%S",
                               "%-1000s"};
  KdbcWriter data(EmotesTextDataRec::kColumnKinds);
  for (int32_t i = 0; i < 16; ++i) FuzzTableRow(data, {{0, 1 + i}}, {{1, texts[i]}});
  FuzzTableRow(data, {{0, 17}});
  FuzzTableLoad(&g_emotesTextDataDB, data);
}

void Teardown() {
  objfuzz::StopMirror();
  ChatFrameShutdown();
  FrameScript_SetEventNames(nullptr, 0);
  FrameScript_Destroy();
  ConsoleCommandDestroy();
}

// The next byte of the steps, 0 past their end.
uint8_t Next(const uint8_t*& p, const uint8_t* end) { return p < end ? *p++ : 0; }

void Message(const uint8_t*& p, const uint8_t* end) {
  size_t n = Next(p, end);
  if (n > size_t(end - p)) n = size_t(end - p);
  std::vector<uint8_t> body(p, p + n);
  p += n;
  CDataStore msg;
  msg.m_data = body.data();
  msg.m_alloc = CDataStore::BORROWED;
  msg.m_size = uint32_t(body.size());
  msg.m_read = 0;
  ChatOnTextEmote(nullptr, SMSG_TEXT_EMOTE, 0, &msg);
  msg.m_data = nullptr;
  msg.m_alloc = 0;
}

void Display(const uint8_t*& p, const uint8_t* end) {
  uint64_t sender = Next(p, end);
  uint32_t emote = Next(p, end) % 6;
  size_t n = Next(p, end);
  if (n > size_t(end - p)) n = size_t(end - p);
  std::string target(reinterpret_cast<const char*>(p), n);
  p += n;
  DisplayTextEmote(sender, emote, target.c_str());
}

// The name cache answers every name asked for; an unknown one discards what waits.
void AnswerNames() {
  while (!s_asked.empty()) {
    std::vector<uint64_t> asked;
    asked.swap(s_asked);
    for (uint64_t guid : asked) ChatFrameNameArrived(guid);
  }
}

void SetFemale(uint64_t guid, bool female) {
  if (!guid || s_female[guid] == female) return;
  s_female[guid] = female;
  if (!female) {
    g_nameCache.RemoveRecord(guid);
    return;
  }
  NameCache record = {};
  record.m_guid = guid;
  record.m_sex = 1;
  g_nameCache.AddRecord(&record, guid);
}

// The active player is a real object manager's; 0 leaves none.
void SetPlayer(uint64_t guid) {
  s_player = guid;
  if (guid) {
    objfuzz::CreateActivePlayer(guid);
  } else {
    ClntObjMgrFreeAllObjects();
    ClntObjMgrRegisterHandlers();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzStartOsFiles("TextEmoteFuzz");
  ConsoleCommandInitialize();
  LoadTables();
  GAMEUIWORLDHOOKS world = {};
  world.nameOf = NameOf;
  GameUIWorldSetHooks(&world);
  const GAMEUINETDOUBLE net = {NoSend, NoHandler, NoClear};
  GameUINetDoubleSet(&net);
  FrameScript_Initialize();
  ScriptEventNames();
  FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
  ChatFrameInitialize();
  objfuzz::StartMirror();
  atexit(Teardown);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* p = data;
  const uint8_t* end = data + size;
  memset(s_named, 0, sizeof(s_named));
  s_named[1] = s_named[2] = true;
  SetPlayer(1);
  for (uint32_t guid = 1; guid < 256; ++guid) SetFemale(guid, false);
  ChatFrameEnterWorld();
  while (p < end) {
    switch (Next(p, end) % 7) {
      case 0: Message(p, end); break;
      case 1: Display(p, end); break;
      case 2: {
        uint8_t guid = Next(p, end);
        s_named[guid] = true;
        ChatFrameNameArrived(guid);
        break;
      }
      case 3: ChatFrameLeaveWorld(); break;
      case 4: ChatFrameEnterWorld(); break;
      case 5: {
        uint8_t guid = Next(p, end);
        SetFemale(guid, !s_female[guid]);
        break;
      }
      default: SetPlayer(Next(p, end)); break;
    }
    AnswerNames();
  }
  // Every sender gets a name, then the world is entered: nothing waits any more.
  memset(s_named, 1, sizeof(s_named));
  ChatFrameEnterWorld();
  for (uint32_t guid = 0; guid < 256; ++guid) ChatFrameNameArrived(guid);
  return 0;
}
