/*
 * Gives the interface replaceable tables for its calls on the world, the network and sound, and
 * answers questions about objects by GUID. The setters copy the caller's table, so it need not
 * outlive the call; null puts back the client's own network and sound functions but leaves the
 * world table empty. The object readers share one lookup and answer 0, false or null for an object
 * that is absent or of the wrong kind.
 */
#include "GameUIServices.h"

#include "Base/Steps.h"
#include "CGObject_C.h"
#include "ClientServices/ClientServices.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "Sound/SoundInterface.h"
#include "Sound/SoundInterfaceObject.h"
#include "Sound/SoundInterfaceVoice.h"

namespace {

GAMEUIWORLDHOOKS s_world = {};

const GAMEUINETHOOKS s_servicesNet = {ClientServices_SendMessage, ClientServices_SetMessageHandler,
                                      ClientServices_ClearMessageHandler};
GAMEUINETHOOKS s_net = s_servicesNet;

bool Play3DSound(int32_t id, const float position[3], int32_t channel, float volume) {
  return SoundInterfacePlay3DSound(id, NQuorrel::C3Vector(position[0], position[1], position[2]), channel, volume);
}

const GAMEUISOUNDHOOKS s_gameSound = {SoundInterfacePlayUISound,
                                      SoundInterfaceSuppressUISounds,
                                      SoundInterfaceAllowUISounds,
                                      SoundInterfacePlayObjectItemSound,
                                      SoundInterfacePlayItemSound,
                                      SoundInterfacePlaySoundById,
                                      Play3DSound,
                                      SoundInterfacePlayErrorSpeech};
GAMEUISOUNDHOOKS s_sound = s_gameSound;

}  // namespace

void GameUIWorldSetHooks(const GAMEUIWORLDHOOKS* hooks) { s_world = hooks ? *hooks : GAMEUIWORLDHOOKS{}; }

// The reference is to the live table: a later GameUIWorldSetHooks changes what its holder sees,
// and entries may be null.
const GAMEUIWORLDHOOKS& GameUIWorld() { return s_world; }

CGObject_C* GameUIObject(uint64_t guid) {
  return guid && ClntObjMgrGetCurrent() ? ClntObjMgrObjectPtr(guid, __FILE__, __LINE__) : nullptr;
}

uint32_t GameUIObjectTypeMask(uint64_t guid) {
  const CGObject_C* object = GameUIObject(guid);
  return object ? object->GetTypeMask() : 0;
}

const CGUnit_C* GameUIUnit(uint64_t guid) {
  const CGObject_C* object = GameUIObject(guid);
  return object && object->IsA(TYPEMASK_UNIT) ? static_cast<const CGUnit_C*>(object) : nullptr;
}

uint32_t GameUIUnitField(uint64_t guid, uint32_t word) { return GameUIObjectUnitField(GameUIObject(guid), word); }

uint32_t GameUIObjectUnitField(const CGObject_C* object, uint32_t word) {
  if (!object || !object->IsA(TYPEMASK_UNIT)) return 0;
  const uint32_t base = ObjectLevelByteBase(LEVEL_UNIT) / 4;
  // word counts from the start of the unit's own fields. With a base of 6 and 100 words in the
  // object, word 93 reads the last one, index 99, and word 94 answers 0.
  return word < object->GetFieldWords() - base ? object->m_obj[base + word] : 0;
}

bool GameUIUnitIsDeadOrGhost(uint64_t guid) {
  const CGObject_C* object = GameUIObject(guid);
  return object && object->IsA(TYPEMASK_UNIT) && static_cast<const CGUnit_C*>(object)->IsDeadOrGhost();
}

uint32_t GameUIUnitFactionTemplate(uint64_t guid) {
  const CGUnit_C* unit = GameUIUnit(guid);
  if (!unit) return 0;
  // The low word comes first; the high one is widened before the shift, since a 32-bit value
  // cannot be shifted by 32.
  auto guidAt = [unit](uint32_t index) {
    return uint64_t(unit->m_obj[index]) | uint64_t(unit->m_obj[index + 1]) << 32;
  };
  // The charmer goes before the creator, so a charmed pet answers with its charmer's template. An
  // owner not present as a unit leaves the unit's own template, and the owner's own controller is
  // not followed.
  uint64_t controller = guidAt(UNIT_FIELD_CHARMEDBY);
  if (!controller) controller = guidAt(UNIT_FIELD_CREATEDBY);
  const CGUnit_C* owner = controller ? GameUIUnit(controller) : nullptr;
  return (owner ? owner : unit)->m_obj[UNIT_FIELD_FACTIONTEMPLATE];
}

uint32_t GameUIObjectLevelWord(uint64_t guid, uint32_t level, uint32_t word) {
  const CGObject_C* object = GameUIObject(guid);
  if (!object || level >= NUM_CLIENT_OBJECT_TYPES || !object->IsA(ObjectTypeMaskOf(level))) return 0;
  if (word >= ObjectLevelWords(level)) return 0;
  const uint32_t index = ObjectLevelByteBase(level) / 4 + word;
  // The check above keeps word inside its level; this one keeps the index inside the words this
  // object really holds.
  return index < object->GetFieldWords() ? object->m_obj[index] : 0;
}

void GameUIStep(const char* name) { StepReport(name); }

void GameUINetSetHooks(const GAMEUINETHOOKS* hooks) { s_net = hooks ? *hooks : s_servicesNet; }

int32_t GameUISend(CDataStore* msg) { return s_net.send ? s_net.send(msg) : 0; }

void GameUISetMessageHandler(NETMESSAGE msgId, MESSAGE_HANDLER handler, void* param) {
  if (s_net.setHandler) s_net.setHandler(msgId, handler, param);
}

void GameUIClearMessageHandler(NETMESSAGE msgId) {
  if (s_net.clearHandler) s_net.clearHandler(msgId);
}

void GameUISoundSetHooks(const GAMEUISOUNDHOOKS* hooks) { s_sound = hooks ? *hooks : s_gameSound; }

const GAMEUISOUNDHOOKS& GameUISound() { return s_sound; }
