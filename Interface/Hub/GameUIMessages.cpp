/*
 * Reads the server messages given to the hub and passes their values to the corpse and sound
 * functions. The handler picks a reader by message id; each reader takes its fields into locals,
 * checks the length with Whole, and only then acts, so a malformed body has no effect.
 */
#include "GameUIMessages.h"

#include "Base/CDataStore.h"
#include "GameUICorpse.h"
#include "GameUIObjects.h"
#include "GameUIServices.h"
#include "Net/Opcodes.h"
#include "ObjectClientServices.h"

namespace {

// Reads the whole body or nothing: a message longer or shorter than its fields
// is logged and dropped.
bool Whole(NETMESSAGE msgId, CDataStore* msg) {
  // A read past the end leaves m_read above m_size, so one comparison catches both short and long
  // bodies.
  if (msg->m_read == msg->m_size) return true;
  ObjectClientLogProtocol("Message ID %d %s read", int(msgId), msg->m_read > msg->m_size ? "over" : "under");
  return false;
}

void CorpseQuery(CDataStore* msg) {
  uint8_t found = 0;
  msg->Get8(found);
  uint32_t map = 0;
  float position[3] = {};
  // The map and position follow only when the found byte is nonzero.
  if (found) msg->Get32(map).GetFloat(position[0]).GetFloat(position[1]).GetFloat(position[2]);
  // The length is checked before found, so a bad "not found" answer is logged too.
  if (!Whole(MSG_CORPSE_QUERY, msg) || !found) return;
  CorpseSetPosition(int32_t(map), position);
}

void ReclaimDelay(CDataStore* msg) {
  uint32_t delay = 0;
  msg->Get32(delay);
  if (Whole(SMSG_CORPSE_RECLAIM_DELAY, msg)) GameUISetCorpseReclaimDelay(delay);
}

void PlayMusic(CDataStore* msg) {
  uint32_t sound = 0;
  msg->Get32(sound);
  if (!Whole(SMSG_PLAY_MUSIC, msg)) return;
  GameUIPlaySoundById(int32_t(sound));
}

void PlayObjectSound(CDataStore* msg) {
  uint32_t sound = 0;
  uint64_t guid = 0;
  msg->Get32(sound).Get64(guid);
  if (!Whole(SMSG_PLAY_OBJECT_SOUND, msg)) return;
  float position[3] = {};
  // An object without a known position plays nothing.
  if (!GameUIObjectPosition(guid, position)) return;
  GameUIPlay3DSound(int32_t(sound), position, -1, 1.0f);
}

}  // namespace

int32_t GameUIHubMessageHandler(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  if (!msg) return 1;
  switch (msgId) {
    case MSG_CORPSE_QUERY: CorpseQuery(msg); break;
    case SMSG_CORPSE_RECLAIM_DELAY: ReclaimDelay(msg); break;
    case SMSG_PLAY_MUSIC: PlayMusic(msg); break;
    case SMSG_PLAY_OBJECT_SOUND: PlayObjectSound(msg); break;
    case CMSG_GM_REQUEST_PLAYER_INFO:
    // Listed so that they do not reach the default case and its log line.
    case SMSG_GM_PLAYER_INFO: break;
    default: ObjectClientLogProtocol("Unhandled GameUI network message %d", int(msgId)); break;
  }
  return 1;
}
