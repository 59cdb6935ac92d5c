/*
 * Sends the player's voice macros and presents those relayed by the server. An incoming line is
 * resolved to its speaker, animated, then filtered by sound settings, by relation to the active
 * player and by the number of files before it is heard. After the sound comes either a chat emote
 * or a say line, worded from the interface strings.
 */
#include "PlayerVoice.h"

#include "Base/CDataStore.h"
#include "ChatFrame.h"
#include "ConsoleVar.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "PlayerWords.h"
#include "SStr.h"
#include "Sound/SoundInterfaceVoice.h"

namespace {

// The speaker's animation and chat emote (0: a spoken text line) by category.
const uint32_t kEmoteAnimations[NUM_VOCAL_CATEGORIES] = {22, 22, 29, 22, 15, 1, 1, 1, 1, 4, 29, 14};
// Nonzero only for categories 9 and 11, which show an emote in place of a worded line.
const uint32_t kChatEmotes[NUM_VOCAL_CATEGORIES] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 21, 0, 183};
// Relation classes that hear a line: the player itself (0) and party members (2).
const uint32_t kHearingMask = 0x5;
const uint32_t kStandStateDead = 3;
const uint32_t kMoveFlagNoEmote = 0x100000;
const uint32_t kChatSay = 0;
const uint32_t kKeyChars = 128;
const uint32_t kTextChars = 256;

bool CVarOn(const char* name) {
  // A variable that is not registered counts as off.
  CVar* var = CVar_Lookup(name);
  return var && var->m_intValue != 0;
}

}  // namespace

void PlayerSendVoiceMacro(uint32_t category) {
  if (category >= NUM_VOCAL_CATEGORIES) return;
  int32_t variation = VoiceMacrosPickFile(category);
  // A negative pick means there is no line to announce, so nothing is sent.
  if (variation < 0) return;
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_PLAYER_MACRO)).Put16(uint16_t(category)).Put16(uint16_t(variation));
  msg.Finalize();
  ClntObjMgrSend(&msg);
}

void PlayerPlayVoiceMacro(CGPlayer_C* player, uint32_t category, uint32_t variation) {
  if (category >= NUM_VOCAL_CATEGORIES) return;
  // Done before the sound settings and the relation are looked at, so the gesture shows even when
  // the line is not heard.
  if (player->GetStandState() != kStandStateDead && !(player->m_move.m_flags & kMoveFlagNoEmote))
    player->PlayAnimation(kEmoteAnimations[category]);
  if (!CVarOn("MasterSoundEffects") || !CVarOn("EnableGroupSpeech")) return;
  CGPlayer_C* active = ClntObjMgrGetActivePlayerObject();
  if (!active) return;
  uint32_t relation = active->GetRelationClass(player->m_guid);
  // The bound comes first because shifting a 32-bit value by 32 or more is undefined. For relation
  // 2, 0x5 >> 2 is 1, so it is heard; for relation 1 the low bit is 0 and the line stops here.
  if (relation >= 32 || !((kHearingMask >> relation) & 1)) return;
  // The variation comes from the wire: beyond the line's files it names no file and no text.
  if (variation >= VoiceMacrosFileCount(player->m_guid, category)) return;
  VoiceMacrosPlay(player->m_guid, category, int32_t(variation));
  if (kChatEmotes[category]) {
    DisplayTextEmote(player->m_guid, kChatEmotes[category], "");
    return;
  }
  char text[kTextChars];
  PlayerGetVoiceMacroText(player, category, variation, text, sizeof(text));
  AddChatMessage(text, kChatSay, player->GetUnitName(), player->GetDefaultLanguage(), nullptr, nullptr, nullptr);
}

// Race column read here: 6 the voice-macro name.
void PlayerGetVoiceMacroText(const CGPlayer_C* player, uint32_t category, uint32_t variation, char* buffer,
                             uint32_t size) {
  if (!buffer || !size) return;
  uint32_t raceId = player->m_obj[UNIT_FIELD_BYTES_0] & 0xFF;
  uint32_t sex = player->GetSex();
  const ChrRacesRec* race = g_chrRacesDB.GetRecord(int32_t(raceId));
  const char* text = nullptr;
  if (race) {
    char key[kKeyChars];
    // Category 3, race name Orc and variation 1 give VOICEMACRO_3_Orc_1. The form for the
    // speaker's sex is tried first, then the one without.
    SStrPrintf(key, sizeof(key), "VOICEMACRO_%u_%s_%u", category, race->m_col6 ? race->m_col6 : "", variation);
    text = FrameScript_GetText(key, -1, sex == 1 ? 3 : 2);
    if (!text || !*text) text = FrameScript_GetText(key, -1, 0);
  }
  if (text && *text) {
    SStrCopy(buffer, text, size);
    return;
  }
  SStrPrintf(buffer, size, "[MISSING VOICEMACRO STRING race %u nativesex %u category %u variation %u]", raceId, sex,
             category, variation);
}

void PlayerOnPlayerMacro(CDataStore* msg) {
  uint64_t speaker = 0;
  uint16_t category = 0, variation = 0;
  msg->Get64(speaker).Get16(category).Get16(variation);
  // The lookup is made only while an object manager exists; a speaker out of view is ignored.
  CGObject_C* object = ClntObjMgrGetCurrent() ? ClntObjMgrFindObject(speaker) : nullptr;
  if (object && object->IsA(TYPEMASK_PLAYER))
    PlayerPlayVoiceMacro(static_cast<CGPlayer_C*>(object), category, variation);
}
