// The unit effects' shared parts: the node records of attached and standalone
// effects, and the event reactions both kinds run.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "BTPLHash.h"
#include "BTPLList.h"
#include "UnitEffects.h"

class CMapEntity;

// The effect model and the links of a node.
template <class T>
struct NODEBASE : TSLinkedNode<T> {
  HMODEL model = nullptr;
};

struct ONESHOTEFFECTNODE : NODEBASE<ONESHOTEFFECTNODE> {
  HMODEL parentModel = nullptr;  // one reference held
  uint32_t attachmentId = 0;
  uint64_t owner = 0;
  uint32_t parameter = 0;
  uint8_t oneShot = 0;
  uint8_t ending = 0;  // asked to end before a frame drew it
  int32_t effectId = 0;
  uint32_t bornFrame = 0;
};

struct UNITONESHOTEFFECTDESC : TSHashObject<UNITONESHOTEFFECTDESC, CHashKeyGUID> {
  TSList<ONESHOTEFFECTNODE> nodes;
};

struct ONESHOTSTANDALONEEFFECTNODE : NODEBASE<ONESHOTSTANDALONEEFFECTNODE> {
  C3Vector position;
  TSGrowableArray<uint64_t> targets;
  CMapEntity* worldObject = nullptr;  // the world's entity, none before the world's pools exist
  uint32_t bornFrame = 0;
  uint8_t ending = 0;  // its sequence passed before a frame drew it
};

// The effect creation's file-name buffer at every call site.
#define UNITEFFECT_FILENAME_CHARS 260u

// The maxOneShotUnitEffects value (64 before registration).
uint32_t UnitEffectsMaxOneShot();
void UnitEffectsRegisterMaxOneShot();
// Destroys every standalone effect.
void UnitEffectsReleaseStandalone();
// The world frames drawn so far; the standalone effects whose sequence passed
// before a frame drew them end (UnitEffectsEndFrame).
uint32_t UnitEffectsFrame();
void UnitEffectsEndStandalone();

// The unit of the GUID plays its hit reaction (wounded while alive, its death pose
// otherwise); nothing for an absent object or one that is not a unit.
void UnitEffectHitReaction(uint64_t guid);
