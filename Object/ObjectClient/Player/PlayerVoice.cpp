/*
 * Carries voice macros both ways: a category from the active player becomes a picked file and is
 * sent, and a relayed macro is played for its speaker. Both ways drop categories from
 * NUM_VOCAL_CATEGORIES up.
 */
#include "PlayerVoice.h"

#include "Base/CDataStore.h"
#include "ConsoleVar.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "Sound/SoundInterfaceVoice.h"

namespace {

// A setting that is not found counts as off.
bool CVarOn(const char* name) {
  CVar* var = CVar_Lookup(name);
  return var && var->m_intValue != 0;
}

}  // namespace

void PlayerSendVocalCategory(uint32_t category) {
  if (category >= NUM_VOCAL_CATEGORIES) return;
  int32_t file = VoiceMacrosPickFile(category);
  // A negative pick means there is no file for this category, so nothing is sent.
  if (file < 0) return;
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_PLAYER_MACRO)).Put32(category).Put32(uint32_t(file));
  msg.Finalize();
  ClntObjMgrSend(&msg);
}

void PlayerOnPlayerMacro(CDataStore* msg) {
  uint64_t speaker = 0;
  uint16_t category = 0, file = 0;
  // The three fields are read before any early return, so an ignored macro is still consumed.
  msg->Get64(speaker).Get16(category).Get16(file);
  if (category >= NUM_VOCAL_CATEGORIES || !CVarOn("MasterSoundEffects") || !CVarOn("EnableGroupSpeech")) return;
  if (!ClntObjMgrGetCurrent() || !ClntObjMgrFindObject(ClntObjMgrGetActivePlayer())) return;
  CGObject_C* object = ClntObjMgrFindObject(speaker);
  if (object && object->IsA(TYPEMASK_PLAYER)) VoiceMacrosPlay(speaker, category, file);
}
