// The outgoing chat and channel tests' fixture: the chat module initialised with
// its script functions, the ChatChannels, AreaTable, Languages, EmotesText and
// ChrRaces tables, a zone the hub reports, and readers of the sent messages.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "ChatChannels.h"
#include "ChatFrame.h"
#include "DBClient.h"
#include "GameUIHubFuncs.h"
#include "GameUIServices.h"
#include "GameUITestSupport.h"
#include "ObjectFields.h"
#include "TestClientDB.h"

namespace chattest {

// Areas: 10 "Vale" (no channel flag), 11 "Town" (flag 0x08), 12 "Hollow" inside Vale.
const int32_t kVale = 10;
const int32_t kTown = 11;
const int32_t kHollow = 12;
const uint64_t kPlayer = 0x10;
const uint32_t kHealth = 14;  // the unit block's word

typedef std::map<int, std::string> ROW;

// One table row by column (a localised column: the first locale's text).
template <class Rec>
void Load(KelClientDB<Rec>& db, const std::vector<ROW>& rows) {
  if (db.IsLoaded()) return;
  dbtest::KdbcWriter w(Rec::kColumnKinds);
  for (const ROW& row : rows) {
    w.Row();
    for (size_t c = 0; c < w.Kinds().size(); ++c) {
      auto it = row.find(int(c));
      if (w.Kinds()[c] == 's')
        w.Str(it != row.end() ? it->second.c_str() : "");
      else
        w.I32(it != row.end() ? std::stoi(it->second, nullptr, 0) : 0);
    }
  }
  dbtest::Bytes bytes = w.Build();
  CClientDBFile file(bytes.data(), uint32_t(bytes.size()));
  ASSERT_TRUE(db.LoadFrom(&file));
}

struct HubZone {
  std::string name;
  int32_t area = 0;
  uint64_t found = 0;
};
inline HubZone& Zone() {
  static HubZone zone;
  return zone;
}

class ChatOutgoingTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    // ChatChannels: id, flags, name format (3), short name (12).
    Load(g_chatChannelsDB, {{{0, "1"}, {1, "0x10003"}, {3, "General - %s"}, {12, "General"}},
                            {{0, "2"}, {1, "0x11"}, {3, "Trade - %s"}, {12, "Trade"}},
                            {{0, "3"}, {1, "0x10001"}, {3, "LocalDefense - %s"}, {12, "LocalDefense"}},
                            {{0, "4"}, {3, "%s of %n%s"}, {12, "Odd"}}});
    // AreaTable: id, parent (2), flags (4), name (11).
    Load(g_areaTableDB,
         {{{0, "10"}, {11, "Vale"}}, {{0, "11"}, {4, "8"}, {11, "Town"}}, {{0, "12"}, {2, "10"}, {11, "Hollow"}}});
    Load(g_languagesDB, {{{0, "1"}, {1, "Orcish"}}, {{0, "8"}, {1, "Dwarvish"}}, {{0, "7"}, {1, "Common"}}});
    Load(g_emotesTextDB, {{{0, "4"}, {1, "wave"}}, {{0, "5"}, {1, "bow"}}, {{0, "6"}, {1, "WAVE"}}});
    // ChrRaces before the world's own: the test players' race (1) with its displays
    // and Common (7) as its default language (8).
    Load(g_chrRacesDB, {{{0, std::to_string(TEST_PLAYER_RACE)},
                         {2, "2"},
                         {4, std::to_string(TEST_PLAYER_DISPLAY)},
                         {5, std::to_string(TEST_PLAYER_DISPLAY)},
                         {8, "7"}}});
    UiTestCreatePlayer(kPlayer, {{OBJECT_FIELD_WORDS + kHealth, 1}});  // alive
    g_world.names[kPlayer] = "Me";
    Zone() = HubZone{"Vale", kVale, 0};
    GAMEUIHUBFUNCS hub = GameUIHubFuncs();
    hub.zoneName = [] { return Zone().name.c_str(); };
    hub.zoneAreaId = [] { return Zone().area; };
    hub.findObjectByName = [](const char*, uint32_t) { return Zone().found; };
    GameUISetHubFuncs(&hub);
    ChatFrameInitialize();
    ChatFrameEnterWorld();
    ChatFrameRegisterScriptFunctions();
  }
  void TearDown() override {
    ChatFrameUnregisterScriptFunctions();
    ChatFrameShutdown();
    GAMEUIHUBFUNCS hub = GameUIHubFuncs();
    hub.zoneName = nullptr;
    hub.zoneAreaId = nullptr;
    hub.findObjectByName = nullptr;
    GameUISetHubFuncs(&hub);
    UiTest::TearDown();
  }
  // Adds entries to the recording world's table.
  void Hook(void (*fill)(GAMEUIWORLDHOOKS&)) {
    GAMEUIWORLDHOOKS h = GameUIWorld();
    fill(h);
    GameUIWorldSetHooks(&h);
  }
  // Sent message n as "opcode:field|field..." with 32-bit words as numbers
  // (count of leading words) and the rest as zero-terminated strings.
  static std::string Sent(size_t n, size_t words) {
    std::vector<uint8_t> body = SentBody(n);
    std::string out = std::to_string(SentOpcode(n)) + ":";
    size_t at = 0;
    for (size_t i = 0; i < words && at + 4 <= body.size(); ++i, at += 4) {
      uint32_t v = uint32_t(body[at]) | uint32_t(body[at + 1]) << 8 | uint32_t(body[at + 2]) << 16 |
                   uint32_t(body[at + 3]) << 24;
      out += std::to_string(v) + "|";
    }
    while (at < body.size()) {
      std::string s;
      while (at < body.size() && body[at]) s += char(body[at++]);
      ++at;
      out += s + "|";
    }
    return out;
  }
  std::string AllSent(size_t words = 0) {
    std::string out;
    for (size_t i = 0; i < g_world.sent.size(); ++i) out += Sent(i, words) + ";";
    g_world.sent.clear();
    return out;
  }
  static void Notify(uint8_t notice, const char* channel, void (*fields)(CDataStore&) = nullptr) {
    CDataStore msg;
    msg.Put8(notice).PutString(channel);
    if (fields) fields(msg);
    msg.Finalize();
    ChannelNotifyHandler(nullptr, SMSG_CHANNEL_NOTIFY, 0, &msg);
  }
  void Joined(const char* channel) {
    Notify(2, channel, [](CDataStore& m) { m.Put32(0); });
  }
};

}  // namespace chattest
