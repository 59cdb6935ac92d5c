// The panels' fuzzer family "trainer": the trainer's list through the player module's
// handler, and the window's entry points fed the same bytes as columns of any
// length, any trainer kind and any state byte; after each the trainer's script
// functions read, filter, collapse and buy what was kept.
#include <cstdint>
#include <vector>

#include "Base/CDataStore.h"
#include "ClassTrainerFrame.h"
#include "FrameScript.h"
#include "GameUIServices.h"
#include "GameUIServicesDouble.h"
#include "Net/Opcodes.h"
#include "PanelFuzzFamily.h"
#include "PlayerMerchant.h"
#include "TrainerPanelsInstall.h"
#include "TrainerPanelsTestJoins.h"

namespace {

const char kReads[] =
    "local n = GetNumTrainerServices() for i = 0, n + 1 do GetTrainerServiceInfo(i) GetTrainerServiceCost(i) "
    "GetTrainerServiceSkillReq(i) GetTrainerServiceAbilityReq(i, 2) GetTrainerServiceStepReq(i) "
    "GetTrainerServiceIcon(i) GetTrainerServiceDescription(i) GetTrainerServiceSpellStats(i) "
    "GetTrainerServiceEffects(i) GetTrainerServiceItemStats(i) GetTrainerServiceStepIncrease(i) "
    "IsTrainerServiceLearnSpell(i) end GetTrainerSkillLines() SetTrainerServiceTypeFilter('all') "
    "CollapseTrainerSkillLine(0) ExpandTrainerSkillLine(0) SetTrainerSkillLineFilter(1, 0) "
    "SelectTrainerService(2) GetTrainerSelectionIndex() BuyTrainerService(0)";

void SetUp() {
  static bool s_ready = false;
  if (s_ready) return;
  s_ready = true;
  PanelFuzzStartScripts();
  static const GAMEUINETDOUBLE net = {[](CDataStore*) { return int32_t(1); }, nullptr, nullptr};
  GameUINetDoubleSet(&net);
  TrainerPanelsTestInstall();
  ClassTrainerFrameRegisterScriptFunctions();
  ClassTrainerFrameEnterWorld();
}

// Columns of as many services as the data holds (ten words each), small spell ids
// so that the tables' rows are hit.
void FeedEntryPoints(const uint8_t* data, size_t size) {
  std::vector<uint32_t> words[10];
  std::vector<uint8_t> states, levels;
  for (size_t at = 2; at + 40 <= size; at += 40) {
    for (uint32_t c = 0; c < 10; ++c)
      words[c].push_back(PanelFuzzWord(data, size, at + 4 * c) % (c == 0 ? 8192u : 0xFFFFFFFFu));
    states.push_back(data[at]);
    levels.push_back(data[at + 1]);
  }
  const uint32_t count = uint32_t(states.size());
  ClassTrainerSetNpc(0xF130000000000601ull, data[1] % 4);
  TRAINERSERVICES list = {count,           words[0].data(),
                          words[1].data(), words[2].data(),
                          words[3].data(), levels.data(),
                          words[4].data(), words[5].data(),
                          words[6].data(), {words[7].data(), words[8].data(), words[9].data()},
                          states.data(),   "greeting"};
  ClassTrainerSetServiceList(list);
  ClassTrainerUpdateList();
}

void Run(const uint8_t* data, size_t size) {
  SetUp();
  if (size < 2) return;
  if (data[0] & 1) {
    std::vector<uint8_t> body(data + 1, data + size);
    CDataStore msg;
    PlayerOnTrainerMessage(nullptr, SMSG_TRAINER_LIST, 0, PanelFuzzBorrow(msg, body.data(), body.size()));
  } else {
    FeedEntryPoints(data, size);
  }
  FrameScript_ExecuteText(kReads, "PanelFuzzTrainer");
  // Reset: the window closed and its records freed, as the game UI's shutdown does.
  ClassTrainerFrameLeaveWorld();
  ClassTrainerFrameShutdown();
  ClassTrainerFrameEnterWorld();
}

const bool s_registered = PanelFuzzRegister("trainer", Run);

}  // namespace
