/*
 * Sets up and takes down the world the quest panel tests run in, and turns what the panels do into
 * values a test can compare. SetUp replaces the net with a fake that records sent messages and
 * registered handlers, then starts the gossip and quest frame. Tests pass messages in through
 * Deliver and read the effects through QuestEvents, SentOps and Raises. The fake must be in place
 * before the gossip starts, or Deliver would find no handlers.
 */
#include "QuestPanelsTestSupport.h"

#include <cstring>
#include <map>

#include "Base/CDataStore.h"
#include "DBCacheInstances.h"
#include "FrameScript.h"
#include "GameUIServices.h"
#include "GameUIServicesDouble.h"
#include "GossipInfo.h"
#include "QuestFrame.h"
#include "QuestPanelsInstall.h"
#include "QuestPanelsTestJoins.h"

namespace {

// The fake's functions capture nothing, so they reach the running fixture through this pointer.
QuestPanelsTest* s_test = nullptr;
std::map<uint32_t, MESSAGE_HANDLER> s_handlers;

}  // namespace

void QuestPanelsTest::SetUp() {
  PanelsTest::SetUp();
  s_test = this;
  static const GAMEUINETDOUBLE net = {
      [](CDataStore* msg) {
        s_test->m_uiSent.emplace_back(msg->m_data, msg->m_data + msg->m_size);
        return int32_t(1);
      },
      [](NETMESSAGE id, MESSAGE_HANDLER handler, void*) { s_handlers[uint32_t(id)] = handler; },
      [](NETMESSAGE id) { s_handlers.erase(uint32_t(id)); }};
  GameUINetDoubleSet(&net);
  QuestPanelsTestInstall();
  GossipInfoInitialize();
  GossipInfoRegisterScriptFunctions();
  QuestFrameRegisterScriptFunctions();
  GossipInfoEnterWorld();
  QuestFrameEnterWorld();
  AddUnit(kSteward, 3, 2);
  Run("function GetPluralIndex(n) return 1 end function _ERRORMESSAGE(m) errors = errors .. m .. ';' end");
  // Drops the events of the setup itself.
  m_events.Take();
}

void QuestPanelsTest::TearDown() {
  GossipInfoLeaveWorld();
  QuestFrameLeaveWorld();
  QuestFrameUnregisterScriptFunctions();
  GossipInfoUnregisterScriptFunctions();
  GossipInfoShutdown();
  QuestPanelsRemove();
  s_handlers.clear();
  // Cleared late, as a message sent while the panels shut down is still stored through it.
  s_test = nullptr;
  PanelsTest::TearDown();
}

// Every event must end in ';', the mark the loop steps by. From "QUEST_LOG_UPDATE;BAG_UPDATE;" it
// keeps the first.
std::string QuestPanelsTest::QuestEvents() {
  std::string all = m_events.Take(), kept;
  for (size_t at = 0; at < all.size();) {
    size_t end = all.find(';', at);
    std::string one = all.substr(at, end - at + 1);
    if (one.rfind("GOSSIP_", 0) == 0 || one.rfind("QUEST_", 0) == 0) kept += one;
    at = end + 1;
  }
  return kept;
}

// A call that succeeds gives false. The text is what the _ERRORMESSAGE of SetUp gathered in
// errors, emptied here first.
bool QuestPanelsTest::Raises(const std::string& call, const std::string& text) {
  Run("errors = ''");
  if (Run(call)) return false;
  const char* errors = nullptr;
  return FrameScript_GetGlobalString("errors", &errors) && errors &&
         std::string(errors).find(text) != std::string::npos;
}

bool QuestPanelsTest::Deliver(uint32_t opcode, const std::vector<uint8_t>& body) {
  auto found = s_handlers.find(opcode);
  if (found == s_handlers.end()) return false;
  CDataStore msg;
  if (!body.empty()) msg.PutData(body.data(), uint32_t(body.size()));
  msg.Finalize();
  found->second(nullptr, NETMESSAGE(opcode), 0, &msg);
  return true;
}

// Bytes 2, 1, 0, 0 give 258. A message too short for an opcode gives 0 and keeps its place.
std::vector<uint32_t> QuestPanelsTest::SentOps() {
  std::vector<uint32_t> ops;
  for (const std::vector<uint8_t>& m : TakeSent())
    ops.push_back(m.size() >= 4 ? uint32_t(m[0] | m[1] << 8 | m[2] << 16 | uint32_t(m[3]) << 24) : 0);
  return ops;
}

// Alternatives beyond NUM_NPCTEXT_OPTIONS are dropped, and unused ones keep weight 0 and null
// texts.
void QuestPanelsTest::AddNpcText(uint32_t id, const std::vector<Alternative>& alternatives) {
  NPCText record;
  std::memset(static_cast<void*>(&record), 0, sizeof(record));
  for (size_t i = 0; i < alternatives.size() && i < NUM_NPCTEXT_OPTIONS; ++i) {
    record.m_weight[i] = alternatives[i].weight;
    record.m_text[i][0] = const_cast<char*>(alternatives[i].male);
    record.m_text[i][1] = const_cast<char*>(alternatives[i].female);
  }
  g_npcTextCache.AddRecord(&record, int32_t(id));
}
