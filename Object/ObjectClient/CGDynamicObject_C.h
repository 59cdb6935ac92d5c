// CGDynamicObject_C: a spell's area effect on the ground. It shows the spell
// visual's area model scaled to its radius, the visual kit's ground effect and
// looping sound, and answers its model's sound and camera-shake events. Missing
// table rows leave it without model, effect or sound. Main thread only.
#pragma once

#include <cstdint>

#include "CGObject_C.h"
#include "Quorrel/C3Vector.h"

struct Sound;
struct SpellVisualEffectNameRec;

// Dynamic-object words, counted from the first word after the 6 object words.
#define DYNAMICOBJECT_WORD_CASTER 0u
#define DYNAMICOBJECT_WORD_BYTES 2u
#define DYNAMICOBJECT_WORD_SPELLID 3u
#define DYNAMICOBJECT_WORD_RADIUS 4u
#define DYNAMICOBJECT_WORD_POS_X 5u
#define DYNAMICOBJECT_WORD_FACING 8u
#define DYNAMICOBJECT_NUM_WORDS 10u

// m_animFlags: the model has Stand, Hold.
#define DYNANIM_HAS_STAND 0x1u
#define DYNANIM_HAS_HOLD 0x2u

class CGDynamicObject_C : public CGObject_C {
public:
  CGDynamicObject_C(const OBJECTSTORAGE& storage, uint32_t time, const CMovementInit& init);
  ~CGDynamicObject_C() override;

  void Disable() override;
  void Reenable() override;
  NQuorrel::C3Vector GetPosition() const override;
  bool GetPositionOut(NQuorrel::C3Vector* out) const override;
  float GetFacing() const override;
  float GetScale() const override { return m_modelScale; }
  const char* GetModelFileName() const override;
  bool CheckModelLoaded() override;
  void OnCreated(uint32_t time, const CMovementInit& init) override;

  uint32_t Word(uint32_t word) const { return m_dynamicObj[word]; }
  // Byte 0 of DYNAMICOBJECT_BYTES: kinds 1 and 2 keep their size, 2 is a far sight.
  uint32_t GetKind() const { return m_dynamicObj[DYNAMICOBJECT_WORD_BYTES] & 0xFF; }
  float GetRadius() const;
  const SpellVisualEffectNameRec* GetAreaEffect() const;
  void CreateEffects();
  void ReleaseEffects();
  void StopLoopSound();
  void PlayIdleAnimation();

  uint32_t* m_dynamicObj = nullptr;       // the dynamic-object words of the block
  uint32_t* m_dynamicObjSaved = nullptr;  // their mirror
  uint8_t m_animFlags = 0;
  float m_modelScale = 1.0f;
  void* m_groundEffect = nullptr;
  Sound* m_loopSound = nullptr;
};

// The model's callbacks (user value: the object's GUID): an event key crossed, a
// sequence ended.
void DynamicObjectHandleAnimEvent(const char* event, const NQuorrel::C3Vector& position, void* user, int32_t sinceKey);
int DynamicObjectOnSequenceDone(HMODEL model, void* user);
// The model file of a dynamic object's data block: the spell visual's area model;
// "NoName" (with a message) without one.
const char* DynamicObjectModelFileName(const uint32_t* data);
