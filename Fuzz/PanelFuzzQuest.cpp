// The panels' fuzzer family "quest": the gossip's three messages through its handlers,
// the quest giver's messages through the player module's handlers into the quest
// dialogue, and the dialogue's entry points fed lists of any length; after each
// message the gossip and quest script functions read what was kept.
#include <cstdint>
#include <vector>

#include "Base/CDataStore.h"
#include "DBCacheInstances.h"
#include "FrameScript.h"
#include "GossipInfo.h"
#include "Net/Opcodes.h"
#include "PanelFuzzFamily.h"
#include "PlayerQuest.h"
#include "QuestFrame.h"
#include "QuestPanelsInstall.h"
#include "QuestPanelsTestJoins.h"

namespace {

const NETMESSAGE kGiverMessages[] = {SMSG_QUESTGIVER_STATUS,         SMSG_QUESTGIVER_QUEST_LIST,
                                     SMSG_QUESTGIVER_QUEST_DETAILS,  SMSG_QUESTGIVER_REQUEST_ITEMS,
                                     SMSG_QUESTGIVER_OFFER_REWARD,   SMSG_QUESTGIVER_QUEST_INVALID,
                                     SMSG_QUESTGIVER_QUEST_COMPLETE, SMSG_QUESTGIVER_QUEST_FAILED};

const char kReads[] =
    "GetGossipText() GetGossipOptions() GetGossipAvailableQuests() GetGossipActiveQuests() "
    "SelectGossipOption(1) SelectGossipOption(16) GetTitleText() GetGreetingText() GetQuestText() "
    "GetNumAvailableQuests() GetNumActiveQuests() GetAvailableTitle(8) GetActiveLevel(7) "
    "GetNumQuestChoices() GetNumQuestRewards() GetNumQuestItems() IsQuestCompletable() "
    "GetQuestItemInfo('choice', 6) GetQuestItemLink('reward', 1) GetRewardSpell() GetQuestBackgroundMaterial()";

void SetUp() {
  static bool s_ready = false;
  if (s_ready) return;
  s_ready = true;
  PanelFuzzStartScripts();
  PanelFuzzRecordHandlers();
  QuestPanelsTestInstall();
  GossipInfoInitialize();
  GossipInfoRegisterScriptFunctions();
  QuestFrameRegisterScriptFunctions();
  QuestFrameEnterWorld();
}

// The dialogue's entry points with counts and items taken from the data (the items
// are as many as the data holds; the counts may claim more than the tables keep).
void FeedEntryPoints(const uint8_t* data, size_t size) {
  if (size < 2) return;
  std::vector<QUESTITEM> items;
  for (size_t at = 8; at + 12 <= size && items.size() < 64; at += 12)
    items.push_back(
        {PanelFuzzWord(data, size, at), PanelFuzzWord(data, size, at + 4), PanelFuzzWord(data, size, at + 8)});
  const uint32_t count = uint32_t(items.size());
  for (uint32_t i = 0; i < (data[0] & 15u); ++i) {
    if (data[1] & 1)
      QuestFrameAddActiveQuest(i, "Quest", i);
    else
      QuestFrameAddAvailableQuest(i, "Quest", i, (i & 1) != 0);
  }
  const QUESTITEM* list = items.empty() ? nullptr : items.data();
  QuestFrameSetRewards("", list, count, list, count, int32_t(PanelFuzzWord(data, size, 2)),
                       PanelFuzzWord(data, size, 4), data[1] & 2);
  QuestFrameSetRequiredItems(nullptr, list, count, PanelFuzzWord(data, size, 6), data[1] & 4, false);
}

void Run(const uint8_t* data, size_t size) {
  SetUp();
  if (size == 0) return;
  const uint8_t choice = data[0];
  std::vector<uint8_t> body(data + 1, data + size);
  CDataStore msg;
  if (choice % 12 < 3) {
    const uint32_t opcodes[] = {SMSG_GOSSIP_MESSAGE, SMSG_GOSSIP_COMPLETE, SMSG_GOSSIP_POI};
    PanelFuzzDeliver(opcodes[choice % 12], body.data(), body.size());
  } else if (choice % 12 < 11) {
    const NETMESSAGE opcode = kGiverMessages[choice % 12 - 3];
    PlayerOnQuestGiverMessage(nullptr, opcode, 0, PanelFuzzBorrow(msg, body.data(), body.size()));
  } else if (choice & 0x80) {
    PlayerOnQuestConfirmAccept(nullptr, SMSG_QUEST_CONFIRM_ACCEPT, 0, PanelFuzzBorrow(msg, body.data(), body.size()));
  } else {
    FeedEntryPoints(body.data(), body.size());
  }
  FrameScript_ExecuteText(kReads, "PanelFuzzQuest");
  // Reset: the conversation and the dialogue closed and emptied.
  GossipInfoLeaveWorld();
  QuestFrameLeaveWorld();
  QuestFrameEnterWorld();
}

const bool s_registered = PanelFuzzRegister("quest", Run);

}  // namespace
