// The script functions and methods of every module of the game interface, in the
// one order the interface load registers them. The game UI's own modules (the frame
// classes' methods, bindings, sound, script events, chat, friends, vocal sounds,
// tutorials) hold their slots from the start; the libraries above it fill
// theirs from their install functions. The load walks the slots in order, the unload
// in the order GameUIScriptUnregisterModules says. An empty slot does nothing.
// Main thread only.
#pragma once

enum GAMEUISCRIPTMODULE {
  // Script methods of the frame classes.
  GAMEUISCRIPT_WIDGET_METHODS,
  GAMEUISCRIPT_TOOLTIP_METHODS,
  GAMEUISCRIPT_MINIMAP_METHODS,
  GAMEUISCRIPT_CHARACTER_MODEL_METHODS,
  GAMEUISCRIPT_TABARD_MODEL_METHODS,
  GAMEUISCRIPT_LOOT_BUTTON_METHODS,
  // The game UI's own table of general functions.
  GAMEUISCRIPT_GAMEUI_TABLE,
  // The modules' function tables.
  GAMEUISCRIPT_BINDINGS,
  GAMEUISCRIPT_MACROS,
  GAMEUISCRIPT_MOVEMENT,
  GAMEUISCRIPT_CAMERA,
  GAMEUISCRIPT_SOUND,
  GAMEUISCRIPT_SPELL_TARGETING,
  GAMEUISCRIPT_SCRIPT_EVENTS,
  GAMEUISCRIPT_ACTION_BAR,
  GAMEUISCRIPT_BUFFS,
  GAMEUISCRIPT_PARTY,
  GAMEUISCRIPT_CHAT,
  GAMEUISCRIPT_SPELL_BOOK,
  GAMEUISCRIPT_PAPER_DOLL,
  GAMEUISCRIPT_LOOT,
  GAMEUISCRIPT_ITEM_TEXT,
  GAMEUISCRIPT_GOSSIP,
  GAMEUISCRIPT_QUESTS,
  GAMEUISCRIPT_QUEST_LOG,
  GAMEUISCRIPT_TAXI_MAP,
  GAMEUISCRIPT_CLASS_TRAINER,
  GAMEUISCRIPT_TRADE_SKILLS,
  GAMEUISCRIPT_MERCHANT,
  GAMEUISCRIPT_TRADE,
  GAMEUISCRIPT_CONTAINERS,
  GAMEUISCRIPT_BANK,
  GAMEUISCRIPT_FRIENDS,
  GAMEUISCRIPT_PET,
  GAMEUISCRIPT_CRAFT,
  GAMEUISCRIPT_WORLD_MAP,
  GAMEUISCRIPT_REPUTATION,
  GAMEUISCRIPT_VOCAL_SOUNDS,
  GAMEUISCRIPT_TABARD_CREATION,
  GAMEUISCRIPT_GUILD_REGISTRAR,
  GAMEUISCRIPT_DUELS,
  GAMEUISCRIPT_TUTORIALS,
  GAMEUISCRIPT_PETITIONS,
  GAMEUISCRIPT_SKILLS,
  GAMEUISCRIPT_GUILD,
  GAMEUISCRIPT_MAIL,
  GAMEUISCRIPT_BATTLEFIELDS,
  GAMEUISCRIPT_TALENTS,
  GAMEUISCRIPT_AUCTION_HOUSE,
  GAMEUISCRIPT_PET_STABLE,
  GAMEUISCRIPT_MODULE_COUNT
};

struct GAMEUISCRIPTMODULEFUNCS {
  void (*registerFunctions)();
  void (*unregisterFunctions)();
};

// Fills one slot (copied); null empties it. A module out of range is ignored.
void GameUIScriptSetModule(GAMEUISCRIPTMODULE module, const GAMEUISCRIPTMODULEFUNCS* funcs);
const GAMEUISCRIPTMODULEFUNCS& GameUIScriptModule(GAMEUISCRIPTMODULE module);

// Registers every filled slot in the order above.
void GameUIScriptRegisterModules();
// Removes them: tabard creation and vocal sounds first, then the methods of the
// frame classes, the game UI's table, the other modules in order, the stable last.
void GameUIScriptUnregisterModules();
