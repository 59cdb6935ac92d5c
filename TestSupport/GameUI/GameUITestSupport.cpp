/*
 * Runs interface script code against a world of fakes: g_world supplies the target, party and
 * names, and collects the messages, sounds and steps that the code causes. UiTest::SetUp starts
 * the console and file layers, installs the hooks and doubles, then starts the interpreter and a
 * recorder that turns script events into text. Helpers that dispatch object updates go through
 * World(), which enters the world on first use, and TearDown leaves it again. Names and account
 * data are put directly into the caches and the local files.
 */
#include "GameUITestSupport.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "AccountData/AccountData.h"
#include "Base/CDataStore.h"
#include "Base/ScreenUnits.h"
#include "ClientDBRead.h"
#include "ClientServices/ClientServices.h"
#include "ClientServices/SupportInfo.h"
#include "ConsoleCommand.h"
#include "ConsoleScript.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "FriendList/FriendList.h"
#include "GameUIServices.h"
#include "GameUIServicesDouble.h"
#include "Net/NetClient.h"
#include "Net/Opcodes.h"
#include "NetClientDouble.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "SFile.h"
#include "ScriptEvents.h"
#include "StepDouble.h"
#include "TestClientDB.h"
#include "TestConsole.h"

FakeWorld g_world;

namespace {

NetClient s_client;
// Set only when World() itself entered the world, so TearDown does not leave one that was entered
// by other means.
bool s_worldEntered = false;
// The names the test gave: players' GUIDs, and the creature records' names by entry.
std::vector<uint64_t> s_playerNames;
// Owns the text that the cached creature records point to. A map keeps its elements in place as it
// grows, so those pointers stay valid until the clear in TearDown, which removes the records
// first.
std::map<int32_t, std::string> s_creatureNames;
const int32_t kFirstNameEntry = 90000;

// The current manager's connection, entering the world when there is none.
NetClient* World() {
  if (!ClntObjMgrGetCurrent()) {
    objtest::EnterWorld(&s_client);
    ConsoleTestCaptureOutput();  // world entry took the console's lines
    s_worldEntered = true;
  }
  return ClntObjMgrGetConnection();
}

uint64_t Target() { return g_world.target; }
uint64_t Npc() { return g_world.npc; }
uint64_t Mouseover() { return g_world.mouseover; }
uint64_t Party(uint32_t slot) { return g_world.party[slot]; }
void ErrorSpeech(uint32_t sex, uint32_t kind) {
  g_world.sounds.push_back("voice" + std::to_string(kind) + "/" + std::to_string(sex));
}
// The count check keeps a lookup of an unknown GUID from inserting an empty name; such a GUID
// gives null.
const char* NameOf(uint64_t guid) { return g_world.names.count(guid) ? g_world.names[guid].c_str() : nullptr; }

// The account data's folders: the account's, and its character's for the slots
// that are not account-wide.
const char kAccount[] = "Tester";
const char kCharacter[] = "Kel";

// An account-wide slot lies in KTF/Account/Tester under the preferences folder, any other slot one
// level deeper in Kel.
std::filesystem::path AccountDataPath(uint32_t slot) {
  std::filesystem::path path = ConsoleTestPrefPath() + "/KTF/Account/" + kAccount;
  if (!s_accountData[slot].accountWide) path /= kCharacter;
  return path / s_accountData[slot].cacheFile;
}

// The store's save timers never run: an upload would go to no server.
uint32_t NoTimer(uint32_t, EVENTTIMERFUNC, uintptr_t) { return 0; }
void NoKill(uint32_t, const void*, const char*) {}

// The server's answer of the world entry: it holds no copies, so the store reads
// and writes the local files at once.
void AnswerNoServerCopies() {
  const uint8_t none[NUM_ACCOUNT_DATA_TYPES * 16] = {};
  CDataStore msg;
  msg.PutData(none, sizeof(none));
  msg.Finalize();
  // Puts the read position at the first byte, where the handler has to begin.
  msg.m_read = 0;
  AccountDataHandleMd5(nullptr, SMSG_ACCOUNT_DATA_MD5, 0, &msg);
}

void Step(const char* name) { g_world.steps.push_back(name); }

int32_t Send(CDataStore* msg) {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  msg->GetBufferParams(&data, &size, nullptr);
  // Copies the bytes, so the record does not depend on the message's lifetime. They include the
  // four opcode bytes at the front, which SentOpcode and SentBody split off.
  g_world.sent.push_back(std::vector<uint8_t>(data, data + size));
  return 1;
}
// Registrations share the step list with the other steps, so a test can check their order; id 170
// is noted as "handler+170".
void SetHandler(NETMESSAGE id, MESSAGE_HANDLER, void*) { Step(("handler+" + std::to_string(id)).c_str()); }
void ClearHandler(NETMESSAGE id) { Step(("handler-" + std::to_string(id)).c_str()); }

bool PlaySound(const char* name) {
  g_world.sounds.push_back(name);
  return true;
}
void Suspend() { Step("SoundInterfaceSuspendUISounds"); }
void Resume() { Step("SoundInterfaceResumeUISounds"); }

GAMEUIWORLDHOOKS WorldHooks() {
  GAMEUIWORLDHOOKS h = {};
  h.targetGuid = Target;
  h.npcGuid = Npc;
  h.mouseoverGuid = Mouseover;
  h.partyMemberGuid = Party;
  h.nameOf = NameOf;
  return h;
}

const STEPDOUBLE s_steps = {Step};
const GAMEUINETDOUBLE s_net = {Send, SetHandler, ClearHandler};
const GAMEUISOUNDDOUBLE s_sound = {PlaySound, Suspend, Resume, nullptr, nullptr, nullptr, nullptr, ErrorSpeech};

// Appends one entry per event. Arguments 1 to 4 are left out when nil or false, so event E with 1,
// nil, 3 gives "E:1,3;" and the position of a gap is lost. Once arg5 is set, 5 to 9 are all
// written, with nil spelled out.
const char kRecord[] =
    "local t = event if arg1 then t = t .. ':' .. tostring(arg1) end "
    "if arg2 then t = t .. ',' .. tostring(arg2) end if arg3 then t = t .. ',' .. tostring(arg3) end "
    "if arg4 then t = t .. ',' .. tostring(arg4) end "
    "if arg5 then t = t .. ',' .. tostring(arg5) .. ',' .. tostring(arg6) .. ',' .. tostring(arg7) .. ',' .. "
    "tostring(arg8) .. ',' .. tostring(arg9) end "
    "recorded = (recorded or '') .. t .. ';'";

}  // namespace

void EventRecorder::Start() {
  m_onEvent = FrameScript_CompileFunction(kRecord, "recorder");
  for (uint32_t id = 0; id < NUM_SCRIPT_EVENTS; ++id) {
    // Ids without a name are skipped, as there is nothing to register them under.
    if (g_scriptEventNames[id]) RegisterScriptEvent(g_scriptEventNames[id]);
  }
}

void EventRecorder::Stop() {
  UnregisterAllScriptEvents();
  // Needs a live interpreter, so Stop has to run before FrameScript_Destroy. The zero below makes
  // a second Stop skip the release.
  if (m_onEvent > 0) FrameScript_ReleaseFunction(m_onEvent);
  m_onEvent = 0;
}

void UiTest::SetUp() {
  // The settings the tests and the script functions register end with the program.
  ConsoleTestDestroyAtExit();
  ConsoleTestBase::SetUp();
  ASSERT_TRUE(SFileSetBaseDir((ConsoleTestInstallPath() + "/").c_str()));
  SFileSetDataDir("Data");
  SFileDisableArchiveDiskSearch();
  SFileEnableFileMap(0);
  ConsoleCommandInitialize();
  ScreenSetAspect(4.0f / 3.0f);
  // Clears what the previous test left before the hooks and doubles can reach it.
  g_world = FakeWorld{};
  const GAMEUIWORLDHOOKS world = WorldHooks();
  GameUIWorldSetHooks(&world);
  StepDoubleSet(&s_steps);
  GameUINetDoubleSet(&s_net);
  GameUISoundDoubleSet(&s_sound);
  ClientServices_SetAccountName(kAccount);
  ClientServices_SetCharacterName(kCharacter);
  AccountDataSetTimerFunctions(NoTimer, NoKill);
  // Comes after the names and timer functions are set, because from this answer on the store uses
  // the local files, whose folders carry those names.
  AnswerNoServerCopies();
  PlayerSetCurrentMapId(1);
  FrameScript_Initialize();
  // Errors gather in one string here, each closed by a semicolon, and Errors() empties it.
  FrameScript_ExecuteText("errors = '' function _ERRORMESSAGE(m) errors = errors .. m .. ';' end", "setup");
  // A harmless chunk whose run makes the interpreter capture the handler defined just above.
  FrameScript_ExecuteText("x = 1", "setup");
  ScriptEventNames();
  FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
  // Last, because it compiles a function and registers events by name, which needs the interpreter
  // and the event names in place.
  m_recorder.Start();
}

void UiTest::TearDown() {
  // The world is left while the interpreter, hooks and doubles are still installed, so whatever
  // that triggers still reaches them.
  if (s_worldEntered) objtest::LeaveWorld();
  s_worldEntered = false;
  for (uint64_t guid : s_playerNames) g_nameCache.RemoveRecord(guid);
  s_playerNames.clear();
  for (const auto& creature : s_creatureNames) g_creatureCache.RemoveRecord(creature.first);
  s_creatureNames.clear();
  m_recorder.Stop();
  FrameScript_SetEventNames(nullptr, 0);
  FrameScript_Destroy();
  GameUIWorldSetHooks(nullptr);
  StepDoubleSet(nullptr);
  GameUINetDoubleSet(nullptr);
  GameUISoundDoubleSet(nullptr);
  AccountDataSetTimerFunctions(nullptr, nullptr);
  ClientServices_SetCharacterName(nullptr);
  PlayerSetCurrentMapId(0);
  ConsoleCommandDestroy();
  ConsoleTestBase::TearDown();
}

std::string UiTest::Events() {
  std::string text = Global("recorded");
  // Clears the record, so each call returns just the events since the one before.
  Run("recorded = nil");
  return text == "nil" ? "" : text;
}

bool UiTest::Run(const std::string& code) { return FrameScript_ExecuteText(code.c_str(), "test") == 1; }

std::string UiTest::Global(const char* name) {
  // Going through tostring lets numbers, booleans and expressions such as "t.x" be read as text.
  // It overwrites the global probe; if the expression raises an error, the assignment does not
  // happen and probe keeps its earlier value.
  FrameScript_ExecuteText((std::string("probe = tostring(") + name + ")").c_str(), "probe");
  const char* text = nullptr;
  return FrameScript_GetGlobalString("probe", &text) ? text : "nil";
}

std::string UiTest::Errors() {
  std::string text = Global("errors");
  Run("errors = ''");
  return text;
}

void UiTest::WriteGameFile(const std::string& name, const std::string& text) {
  std::string path = ConsoleTestInstallPath() + "/" + name;
  for (char& c : path)
    if (c == '\\') c = '/';
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  ConsoleTestWriteFile(path, text);
}

void UiTest::WriteSettingsFile(const std::string& name, const std::string& text) {
  ConsoleTestWriteFile(ConsoleTestPrefPath() + "/KTF/" + name, text);
}

std::string UiTest::ReadSettingsFile(const std::string& name) {
  return ConsoleTestReadFile(ConsoleTestPrefPath() + "/KTF/" + name);
}

void UiTestCreatePlayer(uint64_t guid, testupdate::Fields fields) {
  objtest::DispatchUpdate(World(), {testupdate::Create(guid, 4, testupdate::Move(), std::move(fields), 0x1)});
}

void UiTestCreateObject(uint64_t guid, uint8_t typeId, testupdate::Fields fields) {
  objtest::DispatchUpdate(World(), {testupdate::Create(guid, typeId, testupdate::Move(), std::move(fields))});
}

void UiTestSetUnitFields(uint64_t guid, const testupdate::Fields& words) {
  testupdate::Fields fields;
  // Keys count from the end of the common object fields, so key 2 becomes word OBJECT_FIELD_WORDS
  // + 2.
  for (const auto& word : words) fields[OBJECT_FIELD_WORDS + word.first] = word.second;
  objtest::DispatchUpdate(World(), {testupdate::Values(guid, fields)});
}

void UiTestSetLevelFields(uint64_t guid, uint32_t level, const testupdate::Fields& words) {
  testupdate::Fields fields;
  // The level's base is in bytes and the fields are in 32-bit words, hence the division: a base of
  // 24 bytes is word 6, and key 2 then means word 8.
  for (const auto& word : words) fields[ObjectLevelByteBase(level) / 4 + word.first] = word.second;
  objtest::DispatchUpdate(World(), {testupdate::Values(guid, fields)});
}

void UiTestSetItemFields(uint64_t guid, const testupdate::Fields& words) {
  UiTestSetLevelFields(guid, LEVEL_ITEM, words);
}

void UiTestSetPosition(uint64_t guid, float x, float y, float z) {
  testupdate::Move at;
  at.x = x;
  at.y = y;
  at.z = z;
  // Non-null only for the active player, whose position is written directly into its movement data
  // below. Other GUIDs get a movement update.
  CGObject_C* object = guid == ClntObjMgrGetActivePlayer() ? ClntObjMgrFindObject(guid) : nullptr;
  if (object && object->IsA(TYPEMASK_UNIT))
    static_cast<CGUnit_C*>(object)->m_move.m_position = NQuorrel::C3Vector(x, y, z);
  else
    objtest::DispatchUpdate(World(), {testupdate::Movement(guid, at)});
}

void UiTestSetPlayerName(uint64_t guid, const char* name) {
  NameCache record;
  memset(static_cast<void*>(&record), 0, sizeof(record));
  // Copies at most one byte less than the field holds; the zeroed record supplies the terminator,
  // so a long name is cut.
  strncpy(record.m_name, name, sizeof(record.m_name) - 1);
  record.m_guid = guid;
  g_nameCache.AddRecord(&record, guid);
  s_playerNames.push_back(guid);
}

void UiTestSetCreatureName(uint64_t guid, const char* name) {
  // Entries follow the number of names given so far: 90000, then 90001. A second call for the same
  // GUID takes a new entry, and the unit is pointed at that one.
  const int32_t entry = kFirstNameEntry + int32_t(s_creatureNames.size());
  std::string& kept = s_creatureNames[entry] = name;
  CreatureStats_C record;
  memset(static_cast<void*>(&record), 0, sizeof(record));
  // Points into the map's string and not at the caller's text, which may be gone before the record
  // is.
  record.m_name[0] = &kept[0];
  g_creatureCache.AddRecord(&record, entry);
  // Ties the unit to its record: the entry field is what leads from the GUID to the cached name.
  UiTestSetLevelFields(guid, LEVEL_OBJECT, {{OBJECT_FIELD_ENTRY, uint32_t(entry)}});
}

void UiTestRemoveObject(uint64_t guid) {
  objtest::Dispatch(World(), testupdate::Message(170, testupdate::Bytes().u64(guid)));  // SMSG_DESTROY_OBJECT
}

std::string UiTestAccountData(uint32_t slot) {
  const std::filesystem::path path = AccountDataPath(slot);
  // A missing file and an empty one both give an empty string.
  return std::filesystem::exists(path) ? ConsoleTestReadFile(path.string()) : "";
}

void UiTestSetAccountData(uint32_t slot, const char* text) {
  const std::filesystem::path path = AccountDataPath(slot);
  // Null removes the file, while an empty string writes an empty one.
  if (!text) {
    std::filesystem::remove(path);
    return;
  }
  std::filesystem::create_directories(path.parent_path());
  ConsoleTestWriteFile(path.string(), text);
}

uint32_t SentOpcode(size_t n) {
  uint32_t opcode = 0;
  // at() throws when fewer than n + 1 messages were sent; the message must hold at least the four
  // opcode bytes.
  memcpy(&opcode, g_world.sent.at(n).data(), 4);
  return opcode;
}

std::vector<uint8_t> SentBody(size_t n) {
  return std::vector<uint8_t>(g_world.sent.at(n).begin() + 4, g_world.sent.at(n).end());
}

namespace {
// Static because the send hook is a lambda without captures and can't reach an instance. Recorders
// therefore share it, and constructing one clears it.
std::vector<uint32_t> s_worldSends;
}  // namespace

UiTestWorldSends::UiTestWorldSends() {
  s_worldSends.clear();
  NETCLIENTDOUBLE net = {};
  net.send = [](const CDataStore* msg) {
    uint32_t opcode = 0;
    // A message too short for an opcode is still counted, as opcode 0.
    if (msg->m_size >= 4) memcpy(&opcode, msg->m_data, 4);
    s_worldSends.push_back(opcode);
  };
  NetClientDoubleSet(&net);
}

UiTestWorldSends::~UiTestWorldSends() { NetClientDoubleSet(nullptr); }

const std::vector<uint32_t>& UiTestWorldSends::Opcodes() const { return s_worldSends; }

void UiTestLoadSpells() {
  // The table is filled once and then kept, so a table loaded earlier by other means also stays as
  // it is.
  if (g_spellDB.IsLoaded()) return;
  struct Row {
    int32_t id, castUi, attributes, effect;
    const char* name;
    int32_t misc;  // effect 0's misc value
  } rows[] = {
      {10, 0, 0, 0, "Bolt", 0},         {11, 0, 0, 0, "Bolt", 0},      {12, 0, 0x10, 0, "Kick", 0},
      {13, 0, 0x10, 78, "Attack", 0},   {14, 0, 0x80, 0, "Hidden", 0}, {15, 0, 0x20, 0, "Bandage", 0},
      {16, 1, 0, 0, "Enchant", 0},      {500, 0, 0, 0, "", 0},         {501, 0, 0, 0, "", 0},
      {17, 0, 0xC0, 39, "Language", 3},
  };
  dbtest::KdbcWriter writer(SpellRec::kColumnKinds);
  for (const Row& r : rows) {
    writer.Row();
    // Every column is written in order, with zero or empty text where the row has no value. Row 13
    // puts 13 in column 0, 0x10 in 5, 78 in 56 and "Attack" in 111; a new Row field needs its
    // column index added here.
    for (size_t c = 0; c < writer.Kinds().size(); ++c) {
      if (writer.Kinds()[c] == 's')
        writer.Str(c == 111 ? r.name : "");
      else
        writer.I32(c == 0    ? r.id
                   : c == 3  ? r.castUi
                   : c == 5  ? r.attributes
                   : c == 56 ? r.effect
                   : c == 98 ? r.misc
                             : 0);
    }
  }
  dbtest::Bytes bytes = writer.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  // A failed assertion returns from this function alone, so the calling test carries on.
  ASSERT_TRUE(g_spellDB.LoadFrom(&file));
}

UiTestIgnoreList::UiTestIgnoreList(std::initializer_list<uint64_t> guids)
    : m_services(!ClientServices_GetCurrentConnection()) {
  // Starts the client services only when there was no connection, and m_services remembers this so
  // that the destructor leaves services started elsewhere running.
  if (m_services) ClientServices_Initialize(nullptr);
  FriendListInitialize();
  uint32_t slot = 0;
  // Fills the slots directly from 0 in the order given, duplicates included; the list must not be
  // longer than m_ignore.
  for (uint64_t guid : guids) g_friendList->m_ignore[slot++] = guid;
}

UiTestIgnoreList::~UiTestIgnoreList() {
  // The reverse of the constructor's order: the friend list goes before the services it was
  // started on.
  FriendListShutdown();
  if (m_services) ClientServices_Destroy();
}
