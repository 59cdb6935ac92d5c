#include "ClientObjectHooks.h"

#include <cstring>

#include "Camera/Camera.h"

#include "DynamicObjectClientHooks.h"
#include "GameObjectMapObj.h"
#include "LoadingScreen.h"
#include "QuillmarObject.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Sound/SoundInterface.h"
#include "UnitComponent.h"
#include "UnitEffects.h"
#include "World.h"

namespace {

// A ship's crossing to another leg: the loading screen shows the route while the
// world around the new place is read.
void CrossingBegin(uint32_t transportEntry, uint32_t leg) {
  AsyncFileReadSetProgressCallback(LoadingScreenOnFileProgress, 0);
  CWorld::SetLoadProgressCallback(LoadingScreenOnWorldProgress, nullptr);
  LoadingScreenEnableTransportLeg(int32_t(transportEntry), int32_t(leg));
}

void CrossingEnd() {
  LoadingScreenDisable();
  AsyncFileReadSetProgressCallback(nullptr, 0);
  CWorld::SetLoadProgressCallback(nullptr, nullptr);
}

bool ActivePlayerShipPath(int32_t transportEntry, uint32_t* path) {
  return TransportPathOfActivePlayer(uint32_t(transportEntry), path);
}

void AreaHooksInstall() {
  DYNAMICOBJECTCLIENTHOOKS areas = {};
  areas.playObjectSound = [](uint64_t guid, uint32_t sound, float fadeIn, int32_t fileIndex) {
    return SoundInterfacePlayObjectLoopSound(guid, int32_t(sound), fadeIn, fileIndex);
  };
  // The model events: the sound named by its id, the camera's shake.
  areas.playSoundByName = UnitEffectPlayEventSound;
  areas.cameraShake = CameraActiveAddShake;
  // Area spells' shards: the model's number and the rate (a float's bits) of the kit.
  areas.createGroundEffect = [](const NQuorrel::C3Vector& position, float radius, uint32_t, uint32_t model,
                                int32_t parameter) -> void* {
    float rate;
    memcpy(&rate, &parameter, sizeof(rate));
    return QuillmarObjectCreate(position, radius, model, rate);
  };
  areas.releaseGroundEffect = [](void* effect) {
    QuillmarObject* object = static_cast<QuillmarObject*>(effect);
    QuillmarObjectStop(&object);
  };
  DynamicObjectClientSetHooks(&areas);
}

}  // namespace

void ClientObjectWorldHooksInstall() {
  // The objects call the world themselves (ObjectWorld.h).
  TRANSPORTCLIENTHOOKS transports = {};
  // The camera rides the transport its target rides.
  transports.cameraTarget = CameraActiveTarget;
  transports.cameraSetTransport = CameraActiveSetTransport;
  transports.crossingBegin = CrossingBegin;
  transports.crossingEnd = CrossingEnd;
  TransportClientSetHooks(&transports);
  const LOADINGSCREENHOOKS loading = {ActivePlayerShipPath};
  LoadingScreenSetHooks(&loading);
  AreaHooksInstall();
  UnitComponentInstall();
  // The standalone effects give way nearest the camera's subject.
  const UNITEFFECTHOOKS effects = {CameraActiveTarget, CameraActivePosition};
  UnitEffectsSetHooks(&effects);
}

void ClientObjectWorldHooksRemove() {
  UnitEffectsSetHooks(nullptr);
  UnitComponentRemove();
  DynamicObjectClientSetHooks(nullptr);
  LoadingScreenSetHooks(nullptr);
  TransportClientSetHooks(nullptr);
}
