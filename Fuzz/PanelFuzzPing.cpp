// The panels' fuzzer family "ping": MSG_MINIMAP_PING through the player's handler
// (any length), and the minimap's sorting of blips and cutting of terrain pieces
// over arbitrary numbers. Bad data is dropped; nothing reaches an assertion.
#include <cstring>
#include <vector>

#include "Base/CDataStore.h"
#include "FuzzOsFiles.h"
#include "MapFramesInstall.h"
#include "MapFramesTestJoins.h"
#include "MinimapFrame.h"
#include "MinimapFrameBlips.h"
#include "Net/Opcodes.h"
#include "PanelFuzzFamily.h"
#include "PlayerDispatch.h"

namespace {

bool s_ready = false;

void SetUp() {
  if (s_ready) return;
  s_ready = true;
  // The protocol log of a dropped message writes through the OS file layer.
  FuzzStartOsFiles("PanelMessagesFuzz");
  // No active player: a ping that reads whole reaches the minimap, which then has
  // nobody to show it to.
  MapFramesTestInstall();
}

template <class T>
T Take(const uint8_t*& data, size_t& size) {
  T value{};
  const size_t n = size < sizeof(T) ? size : sizeof(T);
  std::memcpy(&value, data, n);
  data += n;
  size -= n;
  return value;
}

void Message(const uint8_t* data, size_t size) {
  std::vector<uint8_t> body(data, data + size);
  CDataStore msg;
  PlayerOnMessage(nullptr, MSG_MINIMAP_PING, 0, PanelFuzzBorrow(msg, body.data(), body.size()));
}

void Blip(const uint8_t* data, size_t size) {
  MINIMAPBLIPOBJECT object = {};
  object.guid = Take<uint64_t>(data, size);
  object.typeMask = Take<uint32_t>(data, size);
  object.position = {Take<float>(data, size), Take<float>(data, size), Take<float>(data, size)};
  object.charmedBy = Take<uint64_t>(data, size);
  object.summonedBy = Take<uint64_t>(data, size);
  object.health = Take<uint32_t>(data, size);
  object.bytes1 = Take<uint32_t>(data, size);
  object.questGiverStatus = Take<uint32_t>(data, size);
  const uint8_t flags = Take<uint8_t>(data, size);
  object.partyOrSelf = flags & 1;
  object.trackedUnit = flags & 2;
  object.trackedGameObject = flags & 4;
  object.mapObjId = Take<int32_t>(data, size);
  object.groupId = Take<int32_t>(data, size);
  MINIMAPBLIPCONTEXT context = {};
  context.player = Take<uint64_t>(data, size);
  context.mapObjId = Take<int32_t>(data, size);
  context.groupId = Take<int32_t>(data, size);
  context.position = {Take<float>(data, size), Take<float>(data, size), Take<float>(data, size)};
  context.radius = Take<float>(data, size);
  context.scale = Take<float>(data, size);
  MinimapFrameCollectBlip(object, context);
}

void Pieces(const uint8_t* data, size_t size) {
  const NQuorrel::C2Vector centre(Take<float>(data, size), Take<float>(data, size));
  const float r = Take<float>(data, size);
  const float scale = Take<float>(data, size);
  MINIMAPPIECE pieces[4];
  MinimapFrameRebuildQuads(centre, r, scale, pieces);
}

void Run(const uint8_t* data, size_t size) {
  SetUp();
  if (size == 0) return;
  const uint8_t kind = data[0] % 3;
  if (kind == 0) Message(data + 1, size - 1);
  if (kind == 1) Blip(data + 1, size - 1);
  if (kind == 2) Pieces(data + 1, size - 1);
  MinimapFrameClearBlips();
}

const bool s_registered = PanelFuzzRegister("ping", Run);

}  // namespace
