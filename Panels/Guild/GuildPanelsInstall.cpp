/*
 * Fills or empties the game UI's slots for the guild roster, registrar, petitions and tabard
 * windows. Each window has two slots, one for its life-cycle hooks and one for registering its
 * script functions, and the tabard model frame has a third kind, for its script methods. Install
 * and remove go through the same helper with a flag, so the set of slots filled is the set
 * emptied. The tabard frame type is registered by a separate call, which neither of them makes.
 */
#include "GuildPanelsInstall.h"

#include "FrameXML.h"
#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "GuildInfo.h"
#include "GuildRegistrar.h"
#include "PetitionInfo.h"
#include "TabardCreationFrame.h"
#include "TabardModelFrame.h"

namespace {

// ---- The guild, petitions, duels and battlefields
// The roster, registrar, petition and tabard windows in their slots; the player's
// charter and tabard messages reach them through its table.
void SetGuildWindows(bool installed) {
  // The hooks stand in the order initialize, shutdown, enter world, leave world, get vendor,
  // close; a null means the window has no such step. The roster has no world hooks because it
  // outlives leaving the world, and no vendor because it is not opened at an NPC.
  const GAMEUIMODULEHOOKS guild = {GuildInfoInitialize, GuildInfoShutdown, nullptr, nullptr, nullptr, nullptr};
  const GAMEUIMODULEHOOKS registrar = {nullptr,
                                       nullptr,
                                       GuildRegistrarEnterWorld,
                                       GuildRegistrarLeaveWorld,
                                       GuildRegistrarGetVendor,
                                       GuildRegistrarClose};
  // Petitions only follow the world: they supply neither a vendor nor a close hook, unlike the
  // registrar and tabard windows.
  const GAMEUIMODULEHOOKS petitions = {nullptr, nullptr, PetitionInfoEnterWorld, PetitionInfoLeaveWorld,
                                       nullptr, nullptr};
  const GAMEUIMODULEHOOKS tabard = {nullptr,
                                    nullptr,
                                    TabardCreationFrameEnterWorld,
                                    TabardCreationFrameLeaveWorld,
                                    TabardCreationFrameGetVendor,
                                    TabardCreationFrameClose};
  // A null pointer empties the slot, so one flag serves both directions. A window added here needs
  // its line in this block and in the script block below.
  GameUISetModule(GAMEUIMODULE_GUILD, installed ? &guild : nullptr);
  GameUISetModule(GAMEUIMODULE_GUILD_REGISTRAR, installed ? &registrar : nullptr);
  GameUISetModule(GAMEUIMODULE_PETITIONS, installed ? &petitions : nullptr);
  GameUISetModule(GAMEUIMODULE_TABARD_CREATION, installed ? &tabard : nullptr);

  const GAMEUISCRIPTMODULEFUNCS guildScript = {GuildInfoRegisterScriptFunctions, GuildInfoUnregisterScriptFunctions};
  const GAMEUISCRIPTMODULEFUNCS registrarScript = {GuildRegistrarRegisterScriptFunctions,
                                                   GuildRegistrarUnregisterScriptFunctions};
  const GAMEUISCRIPTMODULEFUNCS petitionScript = {PetitionInfoRegisterScriptFunctions,
                                                  PetitionInfoUnregisterScriptFunctions};
  const GAMEUISCRIPTMODULEFUNCS tabardScript = {TabardCreationFrameRegisterScriptFunctions,
                                                TabardCreationFrameUnregisterScriptFunctions};
  GameUIScriptSetModule(GAMEUISCRIPT_GUILD, installed ? &guildScript : nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_GUILD_REGISTRAR, installed ? &registrarScript : nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_PETITIONS, installed ? &petitionScript : nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_TABARD_CREATION, installed ? &tabardScript : nullptr);
}

}  // namespace

// Ties the XML name "TabardModel" to the function that creates such a frame, so layouts can use
// that tag once this has run.
void GuildPanelsRegisterTabardFrameType() { FrameXMLRegisterFactory("TabardModel", CGTabardModelFrame::Create); }

void GuildPanelsInstall() {
  // ---- The character window and reputation
  {
    // These are methods of the frame type, not global script functions, hence a slot of their own
    // apart from the tabard window's.
    const GAMEUISCRIPTMODULEFUNCS methods = {CGTabardModelFrame::RegisterScriptMethods,
                                             CGTabardModelFrame::UnregisterScriptMethods};
    GameUIScriptSetModule(GAMEUISCRIPT_TABARD_MODEL_METHODS, &methods);
  }
  // ---- The guild, petitions, duels and battlefields
  SetGuildWindows(true);
}

// Leaves the frame type registration in place and clears only the slots.
void GuildPanelsRemove() {
  // ---- The character window and reputation
  { GameUIScriptSetModule(GAMEUISCRIPT_TABARD_MODEL_METHODS, nullptr); }
  // ---- The guild, petitions, duels and battlefields
  SetGuildWindows(false);
}
