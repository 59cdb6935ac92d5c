/*
 * Builds a world in which the guild, petition, tabard, duel and battlefield modules run without a
 * server. SetUp puts a network double in place, then installs and starts the modules, whose
 * message handlers land in a map that Deliver calls from. What the modules send is kept as raw
 * bytes, which SentMessages splits into opcode and body. Records a test adds to the shared guild,
 * petition and name caches are noted by key so that TearDown can take them out again.
 */
#include "GuildPanelsTestSupport.h"

#include <cstring>
#include <map>

#include "Base/CDataStore.h"
#include "BattlePanelsInstall.h"
#include "ConsoleOutput.h"
#include "DBCacheInstances.h"
#include "DBGuildRecord.h"
#include "DBNameRecords.h"
#include "DBServerRecords.h"
#include "FrameScript.h"
#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "GameUIServices.h"
#include "GameUIServicesDouble.h"
#include "GuildPanelsInstall.h"
#include "GuildPanelsTestJoins.h"
#include "ObjectClasses.h"
#include "PetitionInfo.h"
#include "PlayerWords.h"

namespace {

// The running test, reached through a static because the double's entries are plain function
// pointers and their lambdas cannot capture this.
GuildPanelsTest* s_test = nullptr;
std::map<uint32_t, MESSAGE_HANDLER> s_handlers;
std::string s_console;
// Keys of the records added to the global caches, which outlive the test object.
std::vector<uint32_t> s_guilds, s_petitions;
std::vector<uint64_t> s_names;

const GAMEUIMODULE kModules[] = {GAMEUIMODULE_GUILD,           GAMEUIMODULE_GUILD_REGISTRAR, GAMEUIMODULE_PETITIONS,
                                 GAMEUIMODULE_TABARD_CREATION, GAMEUIMODULE_DUELS,           GAMEUIMODULE_BATTLEFIELD};
const GAMEUISCRIPTMODULE kScripts[] = {GAMEUISCRIPT_GUILD,     GAMEUISCRIPT_GUILD_REGISTRAR,
                                       GAMEUISCRIPT_PETITIONS, GAMEUISCRIPT_TABARD_CREATION,
                                       GAMEUISCRIPT_DUELS,     GAMEUISCRIPT_BATTLEFIELDS};

// Lines get a newline each, so ConsoleLines returns several lines as one text that can still be
// told apart.
void Capture(const char* text, uint32_t) { s_console += std::string(text) + "\n"; }

}  // namespace

// Copies the bits instead of converting the value: 1.0f is written as 0x3F800000, bytes 00 00 80
// 3F.
Wire& Wire::f32(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof(bits));
  return u32(bits);
}

void GuildPanelsTest::SetUp() {
  PanelsTest::SetUp();
  s_test = this;
  // The send entry copies the message's bytes, opcode included, and answers 1. The handler entry
  // drops the param given at registration, and a second handler for the same opcode replaces the
  // first.
  static const GAMEUINETDOUBLE net = {
      [](CDataStore* msg) {
        s_test->m_uiSent.emplace_back(msg->m_data, msg->m_data + msg->m_size);
        return int32_t(1);
      },
      [](NETMESSAGE id, MESSAGE_HANDLER handler, void*) { s_handlers[uint32_t(id)] = handler; },
      [](NETMESSAGE id) { s_handlers.erase(uint32_t(id)); }};
  // Must come before the modules start: a handler registered earlier would not reach s_handlers,
  // and Deliver would return false for its opcode.
  GameUINetDoubleSet(&net);
  GuildPanelsTestInstall();
  BattlePanelsInstall();
  // initialize, enterWorld, leaveWorld and shutdown are optional and tested for null; the script
  // modules' register and unregister functions are called unchecked, so every entry of kScripts
  // must have both.
  for (GAMEUIMODULE module : kModules)
    if (GameUIModule(module).initialize) GameUIModule(module).initialize();
  for (GAMEUISCRIPTMODULE script : kScripts) GameUIScriptModule(script).registerFunctions();
  for (GAMEUIMODULE module : kModules)
    if (GameUIModule(module).enterWorld) GameUIModule(module).enterWorld();
  // The handler appends, so the global errors must already be a string when a script fails; Raises
  // sets it to '' first.
  Run("function _ERRORMESSAGE(m) errors = errors .. m .. ';' end");
  // The game errors' texts are their keys; the duel winner's lines put the names in order.
  for (const char* key :
       {"ERR_GUILD_ENTER_NAME", "ERR_GUILD_NAME_INVALID", "ERR_ALREADY_IN_GUILD", "ERR_NOT_ENOUGH_MONEY",
        "ERR_OUT_OF_RANGE", "ERR_PETITION_CREATOR", "ERR_GUILD_NOT_ALLIED", "ERR_DUEL_REQUESTED", "ERR_DUEL_CANCELLED"})
    Run(std::string(key) + " = '" + key + "'");
  // The retreat text takes its arguments in reverse: with A first and B second the knockout line
  // reads "A has defeated B in a duel" and the retreat line "B has fled from A".
  Run("ERR_PETITION_OFFERED_S = 'ERR_PETITION_OFFERED_S %s' DUEL_WINNER_KNOCKOUT = '%s has defeated %s in a duel' "
      "DUEL_WINNER_RETREAT = '%2$s has fled from %1$s'");
  ConsoleSetWriteHandler(Capture);
  // Output and events from starting the modules are dropped, so a test sees only what it causes
  // itself.
  s_console.clear();
  m_events.Take();
}

// Undoes SetUp in reverse stages: leave the world, unregister the scripts, shut the modules down,
// then remove the libraries. The console handler goes first, so output from these steps is not
// captured.
void GuildPanelsTest::TearDown() {
  ConsoleSetWriteHandler(nullptr);
  for (GAMEUIMODULE module : kModules)
    if (GameUIModule(module).leaveWorld) GameUIModule(module).leaveWorld();
  for (GAMEUISCRIPTMODULE script : kScripts) GameUIScriptModule(script).unregisterFunctions();
  for (GAMEUIMODULE module : kModules)
    if (GameUIModule(module).shutdown) GameUIModule(module).shutdown();
  BattlePanelsRemove();
  GuildPanelsRemove();
  for (uint32_t guild : s_guilds) g_guildCache.RemoveRecord(int32_t(guild));
  for (uint32_t id : s_petitions) g_petitionCache.RemoveRecord(int32_t(id));
  for (uint64_t guid : s_names) g_nameCache.RemoveRecord(guid);
  s_guilds.clear();
  s_petitions.clear();
  s_names.clear();
  s_handlers.clear();
  s_test = nullptr;
  PanelsTest::TearDown();
}

std::string GuildPanelsTest::GuildEvents() {
  static const char* const kWindows[] = {"GUILD_",           "PETITION_",       "OPEN_TABARD",
                                         "CLOSE_TABARD",     "DUEL_",           "BATTLEFIELDS_",
                                         "UI_ERROR_MESSAGE", "UI_INFO_MESSAGE", "CHAT_MSG_SYSTEM"};
  std::string all = m_events.Take(), kept;
  for (size_t at = 0; at < all.size();) {
    size_t end = all.find(';', at);
    std::string one = all.substr(at, end - at + 1);
    // Matches at the start of the event only. No prefix in the list begins another, so an event is
    // kept at most once and the order is unchanged.
    for (const char* window : kWindows)
      if (one.rfind(window, 0) == 0) kept += one;
    at = end + 1;
  }
  return kept;
}

// The body must not hold the opcode, which the handler gets as an argument. Handlers are called
// directly, with null as their first argument and 0 as their third.
bool GuildPanelsTest::Deliver(uint32_t opcode, const std::vector<uint8_t>& body) {
  auto found = s_handlers.find(opcode);
  if (found == s_handlers.end()) return false;
  CDataStore msg;
  if (!body.empty()) msg.PutData(body.data(), uint32_t(body.size()));
  msg.Finalize();
  found->second(nullptr, NETMESSAGE(opcode), 0, &msg);
  return true;
}

bool GuildPanelsTest::Raises(const std::string& call, const std::string& text) {
  Run("errors = ''");
  // A call that runs without error is a failed expectation, whatever the text.
  if (Run(call)) return false;
  const char* errors = nullptr;
  return FrameScript_GetGlobalString("errors", &errors) && errors &&
         std::string(errors).find(text) != std::string::npos;
}

std::vector<GuildPanelsTest::Sent> GuildPanelsTest::SentMessages() {
  std::vector<Sent> out;
  for (const std::vector<uint8_t>& m : TakeSent()) {
    if (m.size() < 4) continue;
    // The opcode is the first four bytes, lowest first: 5F 01 00 00 gives 0x15F. The top byte is
    // widened to unsigned before the shift so that it cannot run into an int's sign bit.
    out.push_back({uint32_t(m[0] | m[1] << 8 | m[2] << 16 | uint32_t(m[3]) << 24), {m.begin() + 4, m.end()}});
  }
  return out;
}

// Writes the words straight into the player object, with no update message from the server.
void GuildPanelsTest::SetPlayer(uint32_t guild, uint32_t rank, uint32_t money) {
  m_player->m_playerData[PLAYER_GUILDID] = guild;
  m_player->m_playerData[PLAYER_GUILDRANK] = rank;
  m_player->m_playerData[PLAYER_FIELD_COINAGE] = money;
}

void GuildPanelsTest::AddGuild(uint32_t guild) {
  GuildStats_C record;
  // Clears the fields not set below; the cast to void* marks the bytewise clearing of a class type
  // as intended.
  std::memset(static_cast<void*>(&record), 0, sizeof(record));
  record.m_guildId = guild;
  std::strcpy(record.m_name, "Kel Wardens");
  for (uint32_t i = 0; i < NUM_GUILD_RANKS; ++i) std::snprintf(record.m_rankNames[i], DBREC_GUILD_RANK_CHARS, "R%u", i);
  g_guildCache.AddRecord(&record, int32_t(guild));
  s_guilds.push_back(guild);
}

void GuildPanelsTest::AddName(uint64_t guid, const char* name) {
  NameCache record;
  std::memset(static_cast<void*>(&record), 0, sizeof(record));
  // Copies at most one byte less than the field holds, so a long name is cut and the cleared last
  // byte still ends it.
  std::strncpy(record.m_name, name, sizeof(record.m_name) - 1);
  record.m_guid = guid;
  g_nameCache.AddRecord(&record, guid);
  s_names.push_back(guid);
}

void GuildPanelsTest::AddPetition(uint32_t id, uint64_t owner, uint32_t flags, uint32_t needed) {
  CGPetition record;
  record.m_petitionId = int32_t(id);
  record.m_guid = owner;
  std::strcpy(record.m_title, "Kel Wardens");
  std::strcpy(record.m_body, "Sign here.");
  record.m_values[PETITION_RECORD_FLAGS] = flags;
  record.m_values[PETITION_RECORD_NEEDED] = needed;
  g_petitionCache.AddRecord(&record, int32_t(id));
  s_petitions.push_back(id);
}

std::string GuildPanelsTest::ConsoleLines() {
  std::string lines;
  // The swap hands over the text and leaves s_console empty for the next call.
  lines.swap(s_console);
  return lines;
}
