#include "ClientChatHooks.h"

#include "DBClient.h"
#include "GameUIServices.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"

namespace {

CGPlayer_C* Player() { return ClntObjMgrGetCurrent() ? ClntObjMgrGetActivePlayerObject() : nullptr; }

uint32_t DefaultLanguage() {
  CGPlayer_C* player = Player();
  return player ? player->GetDefaultLanguage() : 0;
}

bool KnowsLanguage(uint32_t language) {
  CGPlayer_C* player = Player();
  int32_t skill = 0;
  return player && player->GetKnownLanguage(language, &skill);
}

void SendTextEmote(uint32_t emote, uint64_t target) {
  CGPlayer_C* player = Player();
  const EmotesTextRec* row = g_emotesTextDB.GetRecord(int32_t(emote));
  if (player && row) player->SendTextEmote(row, target);
}

}  // namespace

void ClientChatUiHooks(GAMEUIWORLDHOOKS* ui) {
  ui->playerDefaultLanguage = DefaultLanguage;
  ui->playerKnowsLanguage = KnowsLanguage;
  ui->playerSendTextEmote = SendTextEmote;
}
