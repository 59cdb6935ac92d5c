/*
 * Runs the life-cycle hooks of the interface's modules in fixed orders. One table holds a slot of
 * hooks per GAMEUIMODULE; GameUISetModule replaces a slot, and four step lists say which slots run
 * at initialize, world entry, world exit and shutdown, and in what order. A module has to be in
 * its slot before a phase reaches it, since a hook installed later is not called for a phase
 * already run. Closing an NPC window searches a fifth list by GUID instead of running every hook.
 */
#include "GameUIModules.h"

#include "ChatFrame.h"
#include "GameUIServices.h"
#include "Tutorials.h"

namespace {

// Wrapping the array in a struct lets OwnModules return the whole table by value, which a bare
// array does not allow.
struct MODULETABLE {
  GAMEUIMODULEHOOKS slots[GAMEUIMODULE_COUNT];
};

// The game UI's own modules sit in their slots from the start.
MODULETABLE OwnModules() {
  // Zeroes every slot, so a module that is not installed has null hooks and its steps call
  // nothing.
  MODULETABLE table = {};
  // The values are positional: initialize, shutdown, enter world and leave world, then two left
  // null. They must follow the member order of GAMEUIMODULEHOOKS.
  table.slots[GAMEUIMODULE_CHAT] = {ChatFrameInitialize, ChatFrameShutdown, ChatFrameEnterWorld,
                                    ChatFrameLeaveWorld, nullptr,           nullptr};
  table.slots[GAMEUIMODULE_TUTORIALS] = {TutorialsInitialize, TutorialsShutdown, nullptr, nullptr, nullptr, nullptr};
  return table;
}

MODULETABLE& Modules() {
  // Built on the first call, so a module may be installed however early in start-up, and the game
  // UI's own hooks are already in place when that happens.
  static MODULETABLE s_modules = OwnModules();
  return s_modules;
}

// The name is only passed to GameUIStep; the module value alone selects the slot that runs.
struct MODULESTEP {
  const char* name;
  GAMEUIMODULE module;
};

using HOOK = void (*GAMEUIMODULEHOOKS::*)();

// Takes the phase as a pointer to member, so one loop serves all four phases: RUN(s_initialize,
// initialize) passes 22 steps and &GAMEUIMODULEHOOKS::initialize.
void Run(const MODULESTEP* steps, uint32_t count, HOOK hook) {
  for (uint32_t i = 0; i < count; ++i) {
    // Told before the slot is looked up, so a step is reported even when its module has no hook
    // for the phase.
    GameUIStep(steps[i].name);
    // The slot is read afresh at each step, so a hook that installs a later module in the list
    // takes effect within the same phase.
    void (*fn)() = Modules().slots[steps[i].module].*hook;
    if (fn) fn();
  }
}

// The sizeof division counts the elements of a real array; given a pointer it would yield a wrong
// count.
#define RUN(steps, hook) Run(steps, sizeof(steps) / sizeof(steps[0]), &GAMEUIMODULEHOOKS::hook)

// A hook runs only if its module is listed for the phase: an initialize hook in the merchant,
// trade or bank slot would not be called, as those have no step here. A new module needs both a
// slot and a step.
const MODULESTEP s_initialize[] = {
    {"ChatFrameInitialize", GAMEUIMODULE_CHAT},
    {"PartyFrameInitialize", GAMEUIMODULE_PARTY},
    {"SpellBookFrameInitialize", GAMEUIMODULE_SPELL_BOOK},
    {"ActionBarFrameInitialize", GAMEUIMODULE_ACTION_BAR},
    {"BuffFrameInitialize", GAMEUIMODULE_BUFFS},
    {"LootFrameInitialize", GAMEUIMODULE_LOOT},
    {"ItemTextFrameInitialize", GAMEUIMODULE_ITEM_TEXT},
    {"GossipInfoInitialize", GAMEUIMODULE_GOSSIP},
    {"QuestLogInitialize", GAMEUIMODULE_QUEST_LOG},
    {"TaxiMapFrameInitialize", GAMEUIMODULE_TAXI_MAP},
    {"ClassTrainerFrameInitialize", GAMEUIMODULE_CLASS_TRAINER},
    {"PetInfoInitialize", GAMEUIMODULE_PET},
    {"WorldMapInitialize", GAMEUIMODULE_WORLD_MAP},
    {"ReputationInfoInitialize", GAMEUIMODULE_REPUTATION},
    {"DuelInfoInitialize", GAMEUIMODULE_DUELS},
    {"TutorialsInitialize", GAMEUIMODULE_TUTORIALS},
    {"SkillInfoInitialize", GAMEUIMODULE_SKILLS},
    {"GuildInfoInitialize", GAMEUIMODULE_GUILD},
    {"MailInfoInitialize", GAMEUIMODULE_MAIL},
    {"BattlefieldInfoInitialize", GAMEUIMODULE_BATTLEFIELD},
    {"AuctionHouseInitialize", GAMEUIMODULE_AUCTION_HOUSE},
    {"StableInfoInitialize", GAMEUIMODULE_PET_STABLE},
};

// This order differs from the initialize order: the minimap enters before chat, and the party,
// second to initialize, enters after the guild registrar.
const MODULESTEP s_enterWorld[] = {
    {"MinimapFrameEnterWorld", GAMEUIMODULE_MINIMAP},
    {"ChatFrameEnterWorld", GAMEUIMODULE_CHAT},
    {"PaperDollInfoFrameEnterWorld", GAMEUIMODULE_PAPER_DOLL},
    {"ActionBarFrameEnterWorld", GAMEUIMODULE_ACTION_BAR},
    {"BuffFrameEnterWorld", GAMEUIMODULE_BUFFS},
    {"LootFrameEnterWorld", GAMEUIMODULE_LOOT},
    {"ContainerFrameEnterWorld", GAMEUIMODULE_CONTAINERS},
    {"ItemTextFrameEnterWorld", GAMEUIMODULE_ITEM_TEXT},
    {"GossipInfoEnterWorld", GAMEUIMODULE_GOSSIP},
    {"QuestFrameEnterWorld", GAMEUIMODULE_QUESTS},
    {"QuestLogEnterWorld", GAMEUIMODULE_QUEST_LOG},
    {"TaxiMapFrameEnterWorld", GAMEUIMODULE_TAXI_MAP},
    {"ClassTrainerFrameEnterWorld", GAMEUIMODULE_CLASS_TRAINER},
    {"MerchantFrameEnterWorld", GAMEUIMODULE_MERCHANT},
    {"TradeFrameEnterWorld", GAMEUIMODULE_TRADE},
    {"BankFrameEnterWorld", GAMEUIMODULE_BANK},
    {"TradeSkillFrameEnterWorld", GAMEUIMODULE_TRADE_SKILLS},
    {"CraftInfoEnterWorld", GAMEUIMODULE_CRAFT},
    {"PetInfoEnterWorld", GAMEUIMODULE_PET},
    {"WorldMapEnterWorld", GAMEUIMODULE_WORLD_MAP},
    {"ReputationInfoEnterWorld", GAMEUIMODULE_REPUTATION},
    {"TabardCreationFrameEnterWorld", GAMEUIMODULE_TABARD_CREATION},
    {"GuildRegistrarEnterWorld", GAMEUIMODULE_GUILD_REGISTRAR},
    {"PartyFrameEnterWorld", GAMEUIMODULE_PARTY},
    {"PetitionInfoEnterWorld", GAMEUIMODULE_PETITIONS},
    {"SkillInfoEnterWorld", GAMEUIMODULE_SKILLS},
    {"MailInfoEnterWorld", GAMEUIMODULE_MAIL},
    {"BattlefieldInfoEnterWorld", GAMEUIMODULE_BATTLEFIELD},
    {"TalentInfoEnterWorld", GAMEUIMODULE_TALENTS},
    {"AuctionHouseEnterWorld", GAMEUIMODULE_AUCTION_HOUSE},
    {"StableInfoEnterWorld", GAMEUIMODULE_PET_STABLE},
};

// Runs in the same order as world entry, not in reverse. The action bar, craft and talents enter
// the world but have no step here, so a leaveWorld hook in their slots is not called.
const MODULESTEP s_leaveWorld[] = {
    {"MinimapFrameLeaveWorld", GAMEUIMODULE_MINIMAP},
    {"ChatFrameLeaveWorld", GAMEUIMODULE_CHAT},
    {"PaperDollInfoFrameLeaveWorld", GAMEUIMODULE_PAPER_DOLL},
    {"BuffFrameLeaveWorld", GAMEUIMODULE_BUFFS},
    {"LootFrameLeaveWorld", GAMEUIMODULE_LOOT},
    {"ContainerFrameLeaveWorld", GAMEUIMODULE_CONTAINERS},
    {"ItemTextFrameLeaveWorld", GAMEUIMODULE_ITEM_TEXT},
    {"GossipInfoLeaveWorld", GAMEUIMODULE_GOSSIP},
    {"QuestFrameLeaveWorld", GAMEUIMODULE_QUESTS},
    {"QuestLogLeaveWorld", GAMEUIMODULE_QUEST_LOG},
    {"TaxiMapFrameLeaveWorld", GAMEUIMODULE_TAXI_MAP},
    {"ClassTrainerFrameLeaveWorld", GAMEUIMODULE_CLASS_TRAINER},
    {"MerchantFrameLeaveWorld", GAMEUIMODULE_MERCHANT},
    {"TradeFrameLeaveWorld", GAMEUIMODULE_TRADE},
    {"BankFrameLeaveWorld", GAMEUIMODULE_BANK},
    {"TradeSkillFrameLeaveWorld", GAMEUIMODULE_TRADE_SKILLS},
    {"PetInfoLeaveWorld", GAMEUIMODULE_PET},
    {"WorldMapLeaveWorld", GAMEUIMODULE_WORLD_MAP},
    {"ReputationInfoLeaveWorld", GAMEUIMODULE_REPUTATION},
    {"TabardCreationFrameLeaveWorld", GAMEUIMODULE_TABARD_CREATION},
    {"GuildRegistrarLeaveWorld", GAMEUIMODULE_GUILD_REGISTRAR},
    {"PartyFrameLeaveWorld", GAMEUIMODULE_PARTY},
    {"PetitionInfoLeaveWorld", GAMEUIMODULE_PETITIONS},
    {"SkillInfoLeaveWorld", GAMEUIMODULE_SKILLS},
    {"MailInfoLeaveWorld", GAMEUIMODULE_MAIL},
    {"BattlefieldInfoLeaveWorld", GAMEUIMODULE_BATTLEFIELD},
    {"AuctionHouseLeaveWorld", GAMEUIMODULE_AUCTION_HOUSE},
    {"StableInfoLeaveWorld", GAMEUIMODULE_PET_STABLE},
};

// Follows the initialize order rather than its reverse. Trade skills, craft and talents appear
// here without an initialize step.
const MODULESTEP s_shutdown[] = {
    {"ChatFrameShutdown", GAMEUIMODULE_CHAT},
    {"PartyFrameShutdown", GAMEUIMODULE_PARTY},
    {"SpellBookFrameShutdown", GAMEUIMODULE_SPELL_BOOK},
    {"ActionBarFrameShutdown", GAMEUIMODULE_ACTION_BAR},
    {"BuffFrameShutdown", GAMEUIMODULE_BUFFS},
    {"LootFrameShutdown", GAMEUIMODULE_LOOT},
    {"ItemTextFrameShutdown", GAMEUIMODULE_ITEM_TEXT},
    {"GossipInfoShutdown", GAMEUIMODULE_GOSSIP},
    {"QuestLogShutdown", GAMEUIMODULE_QUEST_LOG},
    {"TaxiMapFrameShutdown", GAMEUIMODULE_TAXI_MAP},
    {"ClassTrainerFrameShutdown", GAMEUIMODULE_CLASS_TRAINER},
    {"TradeSkillFrameShutdown", GAMEUIMODULE_TRADE_SKILLS},
    {"PetInfoShutdown", GAMEUIMODULE_PET},
    {"CraftInfoShutdown", GAMEUIMODULE_CRAFT},
    {"WorldMapShutdown", GAMEUIMODULE_WORLD_MAP},
    {"ReputationInfoShutdown", GAMEUIMODULE_REPUTATION},
    {"DuelInfoShutdown", GAMEUIMODULE_DUELS},
    {"TutorialsShutdown", GAMEUIMODULE_TUTORIALS},
    {"SkillInfoShutdown", GAMEUIMODULE_SKILLS},
    {"GuildInfoShutdown", GAMEUIMODULE_GUILD},
    {"MailInfoShutdown", GAMEUIMODULE_MAIL},
    {"BattlefieldInfoShutdown", GAMEUIMODULE_BATTLEFIELD},
    {"TalentInfoShutdown", GAMEUIMODULE_TALENTS},
    {"AuctionHouseShutdown", GAMEUIMODULE_AUCTION_HOUSE},
    {"StableInfoShutdown", GAMEUIMODULE_PET_STABLE},
};

// The order matters when two windows report the same NPC, because the search stops at the first
// match.
const GAMEUIMODULE s_npcWindows[] = {
    GAMEUIMODULE_TRADE,           GAMEUIMODULE_ITEM_TEXT,       GAMEUIMODULE_GOSSIP,        GAMEUIMODULE_QUESTS,
    GAMEUIMODULE_MERCHANT,        GAMEUIMODULE_TAXI_MAP,        GAMEUIMODULE_CLASS_TRAINER, GAMEUIMODULE_BANK,
    GAMEUIMODULE_GUILD_REGISTRAR, GAMEUIMODULE_TABARD_CREATION, GAMEUIMODULE_MAIL,          GAMEUIMODULE_AUCTION_HOUSE,
    GAMEUIMODULE_PET_STABLE,      GAMEUIMODULE_BATTLEFIELD,
};

}  // namespace

void GameUISetModule(GAMEUIMODULE module, const GAMEUIMODULEHOOKS* hooks) {
  if (module < 0 || module >= GAMEUIMODULE_COUNT) return;
  // Replaces the slot whole: new hooks for chat or tutorials drop the built-in ones, null members
  // included, and a null table empties the slot.
  Modules().slots[module] = hooks ? *hooks : GAMEUIMODULEHOOKS{};
}

// The reference is to the slot itself, so it shows whatever GameUISetModule puts there later. A
// module out of range gets a shared empty set, so callers need to test only the single hooks for
// null.
const GAMEUIMODULEHOOKS& GameUIModule(GAMEUIMODULE module) {
  static const GAMEUIMODULEHOOKS s_empty{};
  if (module < 0 || module >= GAMEUIMODULE_COUNT) return s_empty;
  return Modules().slots[module];
}

// The phases keep no record of having run: calling one twice runs its hooks twice.
void GameUIModulesInitialize() { RUN(s_initialize, initialize); }
void GameUIModulesShutdown() { RUN(s_shutdown, shutdown); }
void GameUIModulesEnterWorld() { RUN(s_enterWorld, enterWorld); }
void GameUIModulesLeaveWorld() { RUN(s_leaveWorld, leaveWorld); }

void GameUIModulesCloseNpcWindow(uint64_t guid) {
  // Without this, 0 would match the first window whose npcGuid answers 0 and close it.
  if (!guid) return;
  for (GAMEUIMODULE module : s_npcWindows) {
    const GAMEUIMODULEHOOKS& hooks = Modules().slots[module];
    // Both hooks are needed: one to tell whose window it is, the other to close it. If gossip and
    // quests both report guid, only gossip closes, being earlier in the list.
    if (hooks.npcGuid && hooks.npcClose && hooks.npcGuid() == guid) {
      hooks.npcClose();
      return;
    }
  }
}
