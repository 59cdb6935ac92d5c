// The life-cycle hooks of the game interface's window modules, one slot a module
// (named by its source stem). The hub walks the slots in its fixed orders at game
// start, entering and leaving the world and shutdown; the game UI's own modules
// (chat, tutorials) hold theirs from the start, the panel
// libraries above it fill theirs from their install functions. An empty hook does
// nothing. Main thread only.
#pragma once

#include <cstdint>

enum GAMEUIMODULE {
  GAMEUIMODULE_ACTION_BAR,
  GAMEUIMODULE_AUCTION_HOUSE,
  GAMEUIMODULE_BANK,
  GAMEUIMODULE_BATTLEFIELD,
  GAMEUIMODULE_BUFFS,
  GAMEUIMODULE_CHAT,
  GAMEUIMODULE_CLASS_TRAINER,
  GAMEUIMODULE_CONTAINERS,
  GAMEUIMODULE_CRAFT,
  GAMEUIMODULE_DUELS,
  GAMEUIMODULE_GOSSIP,
  GAMEUIMODULE_GUILD,
  GAMEUIMODULE_GUILD_REGISTRAR,
  GAMEUIMODULE_ITEM_TEXT,
  GAMEUIMODULE_LOOT,
  GAMEUIMODULE_MAIL,
  GAMEUIMODULE_MERCHANT,
  GAMEUIMODULE_MINIMAP,
  GAMEUIMODULE_PAPER_DOLL,
  GAMEUIMODULE_PARTY,
  GAMEUIMODULE_PET,
  GAMEUIMODULE_PETITIONS,
  GAMEUIMODULE_QUESTS,
  GAMEUIMODULE_QUEST_LOG,
  GAMEUIMODULE_REPUTATION,
  GAMEUIMODULE_SKILLS,
  GAMEUIMODULE_SPELL_BOOK,
  GAMEUIMODULE_PET_STABLE,
  GAMEUIMODULE_TABARD_CREATION,
  GAMEUIMODULE_TALENTS,
  GAMEUIMODULE_TAXI_MAP,
  GAMEUIMODULE_TRADE,
  GAMEUIMODULE_TRADE_SKILLS,
  GAMEUIMODULE_TUTORIALS,
  GAMEUIMODULE_WORLD_MAP,
  GAMEUIMODULE_COUNT
};

struct GAMEUIMODULEHOOKS {
  // Once per game interface: the module's message handlers and static tables.
  void (*initialize)();
  void (*shutdown)();
  // Every stay in the world; leaving closes the module's window and drops its state.
  void (*enterWorld)();
  void (*leaveWorld)();
  // A window that belongs to an NPC or object: the object's GUID (0 while closed)
  // and the close entry point the hub calls when it ends the interaction.
  uint64_t (*npcGuid)();
  void (*npcClose)();
};

// Fills one slot (copied); null empties it. A module out of range is ignored.
void GameUISetModule(GAMEUIMODULE module, const GAMEUIMODULEHOOKS* hooks);
const GAMEUIMODULEHOOKS& GameUIModule(GAMEUIMODULE module);

// The hub's steps: each runs the modules' hook in its fixed order, reporting each
// step by the hook's name (GossipInfoInitialize ...) to the step recorder.
void GameUIModulesInitialize();
void GameUIModulesShutdown();
void GameUIModulesEnterWorld();
void GameUIModulesLeaveWorld();

// The hub ended the interaction with guid: closes the one window that holds it,
// testing trade, item text, gossip, quest dialogue, merchant, taxi map, class
// trainer, bank, guild registrar, tabard creation, mail, auction house, stable,
// battlefield list.
void GameUIModulesCloseNpcWindow(uint64_t guid);
