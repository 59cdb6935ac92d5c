// libFuzzer harness of the chat channels' server messages: the first byte of an
// input chooses the reader, the rest is its data. Channel notices, member listings
// and zone-under-attack messages go to their handlers over a few joined channels
// (zone channels of a small ChatChannels and AreaTable among them); the other
// choices let names arrive, the world be left and entered, and the zone change.
// Any crash or sanitizer report is a fault: bad data is dropped.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Base/CDataStore.h"
#include "ChatChannels.h"
#include "ChatFrame.h"
#include "ClientDBRead.h"
#include "ConsoleCommand.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "FuzzActivePlayer.h"
#include "FuzzOsFiles.h"
#include "GameUIHubFuncs.h"
#include "GameUIServices.h"
#include "GameUIServicesDouble.h"
#include "KdbcWriter.h"
#include "ScriptEvents.h"

namespace {

const char* const kZones[] = {"Vale", "Town", ""};
uint32_t s_zone = 0;
// GUIDs 1-7 have names; others are unknown until "arrive" gives them one.
bool s_named[256] = {false, true, true, true, true, true, true, true};

// The names asked for and not known: the cache answers each after the input.
std::vector<uint64_t> s_asked;

const char* NameOf(uint64_t guid) {
  if (guid < 256 && s_named[guid]) return "Name";
  if (s_asked.size() < 1024) s_asked.push_back(guid);
  return nullptr;
}
int32_t NoSend(CDataStore*) { return 1; }
void NoHandler(NETMESSAGE, MESSAGE_HANDLER, void*) {}
void NoClear(NETMESSAGE) {}

template <class Rec>
void Load(KelClientDB<Rec>& db, const std::vector<std::vector<std::pair<size_t, const char*>>>& rows) {
  KdbcWriter w(Rec::kColumnKinds);
  for (const auto& row : rows) {
    w.Row();
    for (size_t c = 0; c < w.Kinds().size(); ++c) {
      const char* value = nullptr;
      for (const auto& v : row) {
        if (v.first == c) value = v.second;
      }
      if (w.Kinds()[c] == 's')
        w.Str(value ? value : "");
      else
        w.I32(value ? int32_t(strtol(value, nullptr, 0)) : 0);
    }
  }
  KdbcWriter::Bytes bytes = w.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  db.LoadFrom(&file);
}

void Teardown() {
  objfuzz::StopMirror();
  ChatFrameShutdown();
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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzStartOsFiles("ChatChannelFuzz");
  ConsoleCommandInitialize();
  Load(g_chatChannelsDB, {{{0, "1"}, {1, "0x10003"}, {3, "General - %s"}, {12, "General"}},
                          {{0, "2"}, {1, "0x11"}, {3, "Trade - %s"}, {12, "Trade"}},
                          {{0, "3"}, {1, "0x10001"}, {3, "%s %s %n"}, {12, "Odd"}}});
  Load(g_areaTableDB, {{{0, "10"}, {11, "Vale"}}, {{0, "11"}, {4, "8"}, {11, "Town"}}, {{0, "12"}, {2, "10"}}});
  GAMEUIWORLDHOOKS world = {};
  world.nameOf = NameOf;
  GameUIWorldSetHooks(&world);
  const GAMEUINETDOUBLE net = {NoSend, NoHandler, NoClear};
  GameUINetDoubleSet(&net);
  GAMEUIHUBFUNCS hub = {};
  hub.zoneName = [] { return kZones[s_zone % 3]; };
  hub.zoneAreaId = [] { return int32_t(10 + s_zone % 4); };
  GameUISetHubFuncs(&hub);
  FrameScript_Initialize();
  ScriptEventNames();
  FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
  FrameScript_ExecuteText("ZONE_UNDER_ATTACK = '%s %d %s'", "fuzz");
  ChatFrameInitialize();
  ChatFrameEnterWorld();
  for (const char* name : {"Foo", "Bar", "Baz"}) {
    ChatChannelAdd(name, 0);
    ChatChannelOnJoined(name);
  }
  const char* const saved[] = {"Saved"};
  ChatChannelsSettingsRead(saved, 1);
  objfuzz::StartMirror();
  objfuzz::CreateActivePlayer(1);
  atexit(Teardown);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::vector<uint8_t> body(data + 1, data + size);
  CDataStore msg;
  switch (data[0] % 6) {
    case 0: ChannelNotifyHandler(nullptr, SMSG_CHANNEL_NOTIFY, 0, Borrow(msg, body)); break;
    case 1: ChannelListHandler(nullptr, SMSG_CHANNEL_LIST, 0, Borrow(msg, body)); break;
    case 2: ZoneUnderAttackHandler(nullptr, SMSG_ZONE_UNDER_ATTACK, 0, Borrow(msg, body)); break;
    case 3:
      for (uint8_t b : body) {
        s_named[b] = true;
        ChatFrameNameArrived(b);
      }
      break;
    case 4:
      if (data[0] & 0x80)
        ChatFrameLeaveWorld();
      else
        ChatFrameEnterWorld();
      break;
    default:
      s_zone = body.empty() ? 0 : body[0];
      ChatFrameUpdateZoneChannels();
      break;
  }
  msg.m_data = nullptr;
  msg.m_alloc = 0;
  msg.m_size = 0;
  // The cache answers every name asked for; an unknown one discards what waits for it.
  std::vector<uint64_t> asked;
  asked.swap(s_asked);
  for (uint64_t guid : asked) ChatFrameNameArrived(guid);
  s_asked.clear();
  return 0;
}
