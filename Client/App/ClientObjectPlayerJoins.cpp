#include "ClientObjectPlayerJoins.h"

#include "GameUI.h"
#include "GameUIParty.h"
#include "GameUIPlayerState.h"
#include "LoadingScreen.h"
#include "Player.h"
#include "PlayerDispatch.h"
#include "PlayerFields.h"
#include "PlayerGuild.h"
#include "PlayerInventory.h"
#include "PlayerMelee.h"
#include "PlayerObject.h"
#include "PlayerSpellLog.h"
#include "PlayerSpells.h"
#include "Sound/SoundInterfaceVoice.h"
#include "SpellBookFrame.h"
#include "TalentInfo.h"
#include "Tooltip.h"

namespace {

bool PlayerVisible() { return PlayerIsVisible() != 0; }

}  // namespace

PLAYERCLIENTHOOKS ClientPlayerClientHooks() {
  PLAYERCLIENTHOOKS hooks = {};
  hooks.registerActiveFieldHandlers = PlayerRegisterActiveFieldHandlers;
  hooks.unregisterActiveFieldHandlers = PlayerUnregisterActiveFieldHandlers;
  hooks.stopMirrorTimers = PlayerStopMirrorTimers;
  hooks.gameUIEnterWorld = GameUIEnterWorld;
  hooks.gameUILeaveWorld = GameUILeaveWorld;
  hooks.gameUIUpdatePlayerAliveState = GameUIUpdatePlayerAliveState;
  hooks.partyMemberPresence = PartyFrameUpdateMember;
  hooks.chooseVoice = SoundInterfaceLoadVocalErrorSounds;
  hooks.applyStoredSpells = PlayerApplyStoredSpells;
  hooks.refreshTalents = TalentInfoUpdatePoints;
  hooks.restoreActionButtons = PlayerRestoreActionButtons;
  hooks.setGhostPresentation = PlayerSetGhostPresentation;
  // A cinematic held until the player existed plays now.
  hooks.startPendingCinematic = PlayerStartPendingCinematic;
  hooks.loadingScreenDisable = LoadingScreenDisable;
  hooks.loadingScreenSetSeeThrough = LoadingScreenSetSeeThrough;
  // The active player's destruction ends its attack and drops the held item times.
  hooks.stopAttackTimers = PlayerMeleeLeaveWorld;
  hooks.clearItemExpirations = PlayerClearItemExpirations;
  // The guild shown on players: "<name>" under the name, the tabard's emblem.
  hooks.guildName = PlayerGuildNameText;
  hooks.ownerText = TooltipUnitOwnerText;
  hooks.updateGuildDisplay = PlayerUpdateGuildDisplay;
  hooks.guildCancelCallbacks = PlayerGuildCancelCallbacks;
  hooks.nameRenderOwn = PlayerNameRenderOwn;
  hooks.playerVisible = PlayerVisible;
  // The spell log's delayed misses, shown when due.
  hooks.processDeferredSpellMisses = PlayerProcessDeferredSpellMisses;
  hooks.sendIdleEmote = PlayerSendIdleEmote;
  // The weapon-skill and defense spells the player module built on world entry.
  hooks.weaponSkillSpell = PlayerGetWeaponSkillSpell;
  hooks.defenseSkillSpell = PlayerGetDefenseSkillSpell;
  hooks.languageSpell = SpellBookGetLanguageSpell;
  return hooks;
}
