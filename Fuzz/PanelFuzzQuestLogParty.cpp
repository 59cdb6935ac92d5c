// The panels' fuzzer families "questlog" and "party".
// questlog: SMSG_QUERY_TIME_RESPONSE of any length; quest records of arbitrary
// numbers (sort ids to the extremes, rewards, money, flags) in a log of arbitrary
// entries, headers, collapse mask and selection, sorted and asked through every script
// function of the log. party: SMSG_GROUP_LIST, _SET_LEADER, _DESTROYED, _UNINVITE,
// SMSG_PARTY_MEMBER_STATS through the player's handlers and MSG_LOOKING_FOR_GROUP
// through the party frame's, then the party's script functions and the minimap's
// member table. Bad data is dropped or clamped; nothing reaches an assertion.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Base/CDataStore.h"
#include "DBCacheInstances.h"
#include "DBQuestRecord.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "FuzzOsFiles.h"
#include "GameUIParty.h"
#include "GameUIServices.h"
#include "MinimapParty.h"
#include "Net/Opcodes.h"
#include "ObjectFuzzMirror.h"
#include "PanelFuzzFamily.h"
#include "PartyFrame.h"
#include "PartyPanelInstall.h"
#include "PartyPanelTestJoins.h"
#include "PlayerParty.h"
#include "QuestLog.h"
#include "QuestLogInternal.h"
#include "ScriptEvents.h"

namespace {

// The quest givers' status queries walk the object manager: one without objects.
void StartObjects() {
  // An object manager that is already current is kept, and the early return also skips the atexit
  // below, so only the run that started the mirror here stops it.
  if (ClntObjMgrGetCurrent()) return;
  objfuzz::StartMirror();
  // What this family started goes at the end, so the leak check sees a clean end.
  atexit([] { objfuzz::StopMirror(); });
}

// A cursor over the input that never fails: once the bytes run out, Take fills the rest of the
// value with zeros. With two bytes 34 12 left, Take<int32_t> gives 0x1234 on a little-endian
// machine and leaves size at 0. Callers can therefore read field after field without checking the
// length.
struct READER {
  const uint8_t* data;
  size_t size;
  template <class T>
  T Take() {
    T value{};
    const size_t n = size < sizeof(T) ? size : sizeof(T);
    // An empty input may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (n) std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
  }
};

// The body is copied into an allocation of exactly its own size, so a handler that reads too far
// leaves that allocation, where a sanitizer can see it, instead of running on into the next record
// of the input.
void Deliver(MESSAGE_HANDLER handler, NETMESSAGE opcode, const uint8_t* data, size_t size) {
  std::vector<uint8_t> body(data, data + size);
  CDataStore msg;
  handler(nullptr, opcode, 0, PanelFuzzBorrow(msg, body.data(), body.size()));
}

// Every script function with indices around the list's ends, each call protected.
const char kQuestLogCalls[] =
    "for i = -1, 42 do "
    "pcall(GetQuestLogTitle, i) pcall(GetQuestLogLeaderBoard, i) pcall(GetQuestLogRewardInfo, i) "
    "pcall(GetQuestLogChoiceInfo, i) pcall(GetQuestLogItemLink, 'reward', i) pcall(GetQuestLogItemLink, 'Choice', i) "
    "pcall(GetQuestIndexForTimer, i) end "
    "pcall(GetNumQuestLogEntries) pcall(GetQuestLogSelection) pcall(SetAbandonQuest) pcall(GetAbandonQuestName) "
    "pcall(AbandonQuest) pcall(GetQuestLogQuestText) pcall(GetNumQuestLeaderBoards) pcall(GetQuestLogTimeLeft) "
    "pcall(IsCurrentQuestFailed) pcall(GetNumQuestLogRewards) pcall(GetNumQuestLogChoices) "
    "pcall(GetQuestLogRewardMoney) pcall(GetQuestLogRewardSpell) pcall(GetQuestLogRequiredMoney) "
    "pcall(GetQuestLogPushable) pcall(QuestLogPushQuest) pcall(GetQuestTimers) "
    "pcall(CollapseQuestHeader, 3) pcall(ExpandQuestHeader, 1) pcall(CollapseQuestHeader, 0) "
    "pcall(SelectQuestLogEntry, 2) pcall(ExpandQuestHeader, 'x') pcall(GetQuestLogTitle, 1)";

// Each call has its own pcall, so a script error raised by one argument, such as the loot method
// 'x', does not keep the later calls from running.
const char kPartyCalls[] =
    "for i = 0, 5 do pcall(GetPartyMember, i) end "
    "pcall(GetNumPartyMembers) pcall(GetPartyLeaderIndex) pcall(IsPartyLeader) pcall(GetLootMethod) "
    "pcall(SetLootMethod, 'master', 'Bo') pcall(SetLootMethod, 'roundrobin') pcall(SetLootMethod, 'x') "
    "pcall(GetLookingForGroup) pcall(SetLookingForGroup, 'true') pcall(SetLookingForGroup, 0) pcall(LeaveParty)";

void SetUpQuestLog() {
  static bool s_ready = false;
  if (s_ready) return;
  s_ready = true;
  PanelFuzzStartScripts();
  StartObjects();
  PanelFuzzRecordHandlers();
  QuestLogInitialize();
  QuestLogRegisterScriptFunctions();
}

void RunQuestLog(const uint8_t* data, size_t size) {
  SetUpQuestLog();
  READER in = {data, size};
  // The time answer gets 0 to 8 bytes: a first byte of 13 asks for 13 % 9 = 4. The cut is held to
  // what is left, because size is unsigned and would wrap on subtraction.
  const size_t timeBytes = in.Take<uint8_t>() % 9;
  const size_t cut = timeBytes < in.size ? timeBytes : in.size;
  PanelFuzzDeliver(SMSG_QUERY_TIME_RESPONSE, in.data, cut);
  in.data += cut;
  in.size -= cut;
  // Up to 8 quest records, then entries that name them or their sort ids.
  const uint32_t records = in.Take<uint8_t>() % 9;
  std::vector<int32_t> ids;
  for (uint32_t i = 0; i < records; ++i) {
    QuestCache record;
    // Ids run from 1 to at most 8, the same for every input, which is why the records must be
    // removed again at the end.
    record.m_questId = int32_t(1 + i);
    record.m_sort = in.Take<int32_t>();
    // Reading through int8_t extends the sign, so the byte FF becomes -1 and small negative values
    // turn up as readily as positive ones.
    record.m_value2 = in.Take<int8_t>();
    record.m_type = in.Take<int8_t>();
    record.m_money = in.Take<int32_t>();
    record.m_flags = in.Take<uint8_t>();
    record.m_rewardSpell = in.Take<int8_t>();
    record.m_sourceItem = in.Take<int8_t>();
    record.m_reputationFaction = in.Take<int8_t>();
    for (int32_t& item : record.m_rewardItem) item = in.Take<int8_t>();
    for (int32_t& item : record.m_choiceItem) item = in.Take<int8_t>();
    for (uint32_t j = 0; j < NUM_QUEST_OBJECTIVES; ++j) {
      record.m_objectiveId[j] = in.Take<int32_t>();
      record.m_objectiveItem[j] = in.Take<int8_t>();
    }
    const uint8_t titleBytes = in.Take<uint8_t>() % 16;
    // Setting the low bit keeps a zero byte from ending the title early: 00 is stored as 01. The
    // length is at most 15.
    for (uint8_t c = 0; c < titleBytes; ++c) record.m_title[c] = char(in.Take<uint8_t>() | 1);
    g_questCache.AddRecord(&record, record.m_questId);
    ids.push_back(record.m_questId);
  }
  QUESTLOGSTATE& log = QuestLogState();
  // The + 1 keeps the limit itself among the possible counts, while the loops below stay within
  // it.
  log.count = in.Take<uint8_t>() % (QUESTLOG_MAX_ENTRIES + 1);
  log.headers = in.Take<uint8_t>() % (QUESTLOG_MAX_HEADERS + 1);
  for (uint32_t i = 0; i < log.headers; ++i) log.sortTypes[i] = in.Take<int32_t>();
  for (uint32_t i = 0; i < log.count; ++i) {
    const uint8_t kind = in.Take<uint8_t>();
    log.entries[i].header = kind & 1;
    log.entries[i].failed = kind & 2;
    log.entries[i].slot = in.Take<uint8_t>() % QUESTLOG_SLOTS;
    // A header takes a full 32-bit sort id. A quest takes an id from 0 to 9, so 0, 9 and ids above
    // the number of records made name quests this input did not add.
    log.entries[i].id = log.entries[i].header ? in.Take<int32_t>() : int32_t(in.Take<uint8_t>() % 10);
  }
  log.expanded = in.Take<uint32_t>();
  // The selection is not tied to count: with 3 entries it may still be 7, so the log's functions
  // also meet a selection past the end.
  log.selected = in.Take<uint8_t>() % 10;
  log.offset = in.Take<int8_t>();
  // The entries were written straight into the state in arbitrary order, so they are sorted before
  // the script functions ask about them.
  QuestLogSort();
  FrameScript_ExecuteText(kQuestLogCalls, "questlog");
  QuestLogIsQuestFailed(in.Take<uint8_t>());
  QuestLogOnItemCountChanged(in.Take<int8_t>());
  QuestLogRebuild(in.Take<uint8_t>() & 1);
  // The records go only after the last log call that might look them up. As log is a reference,
  // the assignment after this loop empties the shared state itself for the next input.
  for (int32_t id : ids) g_questCache.RemoveRecord(id);
  log = QUESTLOGSTATE{};
}

void SetUpParty() {
  static bool s_ready = false;
  if (s_ready) return;
  s_ready = true;
  PanelFuzzStartScripts();
  StartObjects();
  PanelFuzzRecordHandlers();
  PartyPanelTestInstall();
  PartyFrameInitialize();
  PartyFrameRegisterScriptFunctions();
}

void RunParty(const uint8_t* data, size_t size) {
  SetUpParty();
  READER in = {data, size};
  // Each record is a selector byte, a length byte and up to 255 bytes of body. The bytes 03 02 AA
  // BB 01 deliver an uninvite with the body AA BB, then a set-leader with an empty body. The
  // selector is consumed on every pass, so the loop ends.
  while (in.size) {
    const uint8_t which = in.Take<uint8_t>() % 6;
    const size_t bytes = in.Take<uint8_t>();
    const size_t n = bytes < in.size ? bytes : in.size;
    switch (which) {
      case 0: Deliver(PlayerOnGroupList, SMSG_GROUP_LIST, in.data, n); break;
      case 1: Deliver(PlayerOnGroupSetLeader, SMSG_GROUP_SET_LEADER, in.data, n); break;
      case 2: Deliver(PlayerOnGroupDestroyed, SMSG_GROUP_DESTROYED, in.data, n); break;
      case 3: Deliver(PlayerOnGroupUninvite, SMSG_GROUP_UNINVITE, in.data, n); break;
      case 4: Deliver(PlayerOnPartyMemberStats, SMSG_PARTY_MEMBER_STATS, in.data, n); break;
      default: PanelFuzzDeliver(MSG_LOOKING_FOR_GROUP, in.data, n); break;
    }
    // The step is the clamped n, not the claimed length, which could wrap size and keep the loop
    // reading past the input.
    in.data += n;
    in.size -= n;
  }
  FrameScript_ExecuteText(kPartyCalls, "party");
  // All member slots are asked for, whatever number the messages left filled, so guids of unfilled
  // slots go through the lookup too.
  for (uint32_t i = 0; i < PARTY_MEMBERS; ++i) {
    PARTYMEMBERSTATE state = {};
    PartyFrameMemberState(PartyFrameMemberGuid(i), &state);
  }
  PartyRemoveMember(PartyFrameMemberGuid(0));
  PartyMembersChanged();
  PartySetLootMethod(0, 0);
  PartySetLookingForGroup(0);
}

// The initializer registers the family during static initialization, which is why the set-up waits
// for the first input.
const bool s_questLog = PanelFuzzRegister("questlog", RunQuestLog);
const bool s_party = PanelFuzzRegister("party", RunParty);

}  // namespace
