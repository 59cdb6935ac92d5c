/*
 * Shows a spell's lasting effect at a spot in the world, following the spell id through its visual
 * row to a model, a ground effect and a looping sound. OnCreated and Reenable start the effects,
 * while Disable and the destructor release them. CheckModelLoaded sizes the model once its bounds
 * can be read and notes which animations it has, which PlayIdleAnimation uses when a sequence
 * ends. Sounds, ground effects and camera shakes go out through s_hooks, where an unset hook skips
 * its effect.
 */
#include "CGDynamicObject_C.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "DBClient.h"
#include "DynamicObjectClientHooks.h"
#include "MovementTypes.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "ObjectMirror.h"
#include "ObjectModel.h"
#include "Os/W32/OsSound.h"
#include "SStr.h"
#include "Services/SysMsg/SysMsg.h"
#include "UnitClientHooks.h"

using NQuorrel::C3Vector;

namespace {

DYNAMICOBJECTCLIENTHOOKS s_hooks;

const uint32_t kGroundEffectKind = 9;
// Valid model numbers are therefore 0 to 5.
const uint32_t kGroundEffectModels = 6;
// PLAYER_FARSIGHT within the player level.
const uint32_t kFarsightWord = 150;

// Some table columns are read as integers but carry float bits: 0x3F800000 becomes 1.0.
float FloatBits(int32_t bits) {
  float f;
  memcpy(&f, &bits, sizeof(f));
  return f;
}

float FloatWord(const uint32_t* word) {
  float f;
  memcpy(&f, word, sizeof(f));
  return f;
}

void WriteFloat(uint32_t* word, float value) { memcpy(word, &value, sizeof(value)); }

void SysMsg(uint32_t severity, uint32_t category, const char* text) { SysMsgAdd(text, severity, category); }

// The spell's visual, with the message of a missing row.
const SpellVisualRec* VisualOf(uint32_t spell, bool report) {
  char text[64];
  const SpellRec* spellRow = g_spellDB.GetRecord(int32_t(spell));
  if (!spellRow) {
    snprintf(text, sizeof(text), "NOSPELLIDFOUND|%d", int32_t(spell));
    // CreateEffects passes false, since looking up the model name already reports the same missing
    // rows.
    if (report) SysMsg(1, 2, text);
    return nullptr;
  }
  const SpellVisualRec* visual = g_spellVisualDB.GetRecord(spellRow->m_col107);
  if (!visual) {
    snprintf(text, sizeof(text), "SPELLVISUALIDNOTFOUND|%d|%d", spellRow->m_col107, int32_t(spell));
    if (report) SysMsg(1, 2, text);
  }
  return visual;
}

const SpellVisualEffectNameRec* AreaEffectOf(uint32_t spell) {
  const SpellVisualRec* visual = VisualOf(spell, true);
  if (!visual) return nullptr;
  char text[64];
  // Column 11 says whether there is an area effect at all, and column 12 names its row, so each
  // failure has its own message.
  if (!visual->m_col11) {
    snprintf(text, sizeof(text), "SPELLEFFECTNOAREAEFFECT|%d", visual->m_ID);
    SysMsg(1, 2, text);
    return nullptr;
  }
  const SpellVisualEffectNameRec* effect = g_spellVisualEffectNameDB.GetRecord(visual->m_col12);
  if (!effect) {
    snprintf(text, sizeof(text), "SPELLEFFECTIDNOTFOUND|%d", visual->m_col12);
    SysMsg(1, 2, text);
  }
  return effect;
}

// Callbacks carry the GUID in the user pointer instead of the object's address. A late callback
// for an object that is gone, or for a GUID of another type, gets null rather than a stale
// pointer.
CGDynamicObject_C* DynamicObjectOf(void* user) {
  CGObject_C* object = ClntObjMgrFindObject(uint64_t(reinterpret_cast<uintptr_t>(user)));
  return object && object->IsA(TYPEMASK_DYNAMICOBJECT) ? static_cast<CGDynamicObject_C*>(object) : nullptr;
}

}  // namespace

void DynamicObjectClientSetHooks(const DYNAMICOBJECTCLIENTHOOKS* hooks) {
  s_hooks = hooks ? *hooks : DYNAMICOBJECTCLIENTHOOKS{};
}
const DYNAMICOBJECTCLIENTHOOKS& DynamicObjectClientHooks() { return s_hooks; }

// Works on the raw data block and needs no object. A missing row logs two messages, the lookup's
// own and the one below; a row without a file name logs only the one below.
const char* DynamicObjectModelFileName(const uint32_t* data) {
  const SpellVisualEffectNameRec* effect = AreaEffectOf(data[OBJECT_FIELD_WORDS + DYNAMICOBJECT_WORD_SPELLID]);
  if (effect && effect->m_col2) return effect->m_col2;
  char text[64];
  snprintf(text, sizeof(text), "NOOBJECTFILENAME|%d|Dynamic", int32_t(data[OBJECT_FIELD_ENTRY]));
  SysMsg(3, 2, text);
  return "NoName";
}

CGDynamicObject_C::CGDynamicObject_C(const OBJECTSTORAGE& storage, uint32_t time, const CMovementInit& init)
    : CGObject_C(storage, time, init),
      m_dynamicObj(m_obj + OBJECT_FIELD_WORDS),
      m_dynamicObjSaved(m_objSaved + MirrorWords(ID_OBJECT, false)) {
  // The getters read only these words, so the creation position has to be stored here before
  // anything asks for it.
  WriteFloat(&m_dynamicObj[DYNAMICOBJECT_WORD_POS_X], init.status.position.x);
  WriteFloat(&m_dynamicObj[DYNAMICOBJECT_WORD_POS_X + 1], init.status.position.y);
  WriteFloat(&m_dynamicObj[DYNAMICOBJECT_WORD_POS_X + 2], init.status.position.z);
  WriteFloat(&m_dynamicObj[DYNAMICOBJECT_WORD_FACING], init.status.facing);
}

CGDynamicObject_C::~CGDynamicObject_C() { ReleaseEffects(); }

C3Vector CGDynamicObject_C::GetPosition() const {
  return C3Vector(FloatWord(&m_dynamicObj[DYNAMICOBJECT_WORD_POS_X]),
                  FloatWord(&m_dynamicObj[DYNAMICOBJECT_WORD_POS_X + 1]),
                  FloatWord(&m_dynamicObj[DYNAMICOBJECT_WORD_POS_X + 2]));
}

bool CGDynamicObject_C::GetPositionOut(C3Vector* out) const {
  *out = GetPosition();
  return true;
}

float CGDynamicObject_C::GetFacing() const { return FloatWord(&m_dynamicObj[DYNAMICOBJECT_WORD_FACING]); }

float CGDynamicObject_C::GetRadius() const { return FloatWord(&m_dynamicObj[DYNAMICOBJECT_WORD_RADIUS]); }

const SpellVisualEffectNameRec* CGDynamicObject_C::GetAreaEffect() const {
  return AreaEffectOf(m_dynamicObj[DYNAMICOBJECT_WORD_SPELLID]);
}

const char* CGDynamicObject_C::GetModelFileName() const { return DynamicObjectModelFileName(m_obj); }

void CGDynamicObject_C::OnCreated(uint32_t time, const CMovementInit& init) {
  CGObject_C::OnCreated(time, init);
  if (m_model) {
    Activate();
    void* user = reinterpret_cast<void*>(uintptr_t(GetGUID()));
    ObjectModelSetEventCallback(m_model, DynamicObjectHandleAnimEvent, user, false);
    ObjectModelSetSequenceDoneCallback(m_model, DynamicObjectOnSequenceDone, user);
  }
  CreateEffects();
  uint64_t caster =
      uint64_t(m_dynamicObj[DYNAMICOBJECT_WORD_CASTER]) | uint64_t(m_dynamicObj[DYNAMICOBJECT_WORD_CASTER + 1]) << 32;
  uint64_t active = ClntObjMgrGetActivePlayer();
  // From here on only a kind 2 object cast by the active player matters: it may be what that
  // player is looking through.
  if (GetKind() != 2 || !caster || caster != active) return;
  CGObject_C* player = ClntObjMgrFindObject(active);
  // The level base is in bytes, so it is divided by 4 before the word index is added.
  uint32_t word = ObjectLevelByteBase(LEVEL_PLAYER) / 4 + kFarsightWord;
  // The GUID takes two words, so both word and word + 1 must lie inside the player's fields.
  if (!player || !player->IsA(TYPEMASK_PLAYER) || player->GetFieldWords() <= word + 1) return;
  uint64_t farsight = uint64_t(player->m_obj[word]) | uint64_t(player->m_obj[word + 1]) << 32;
  // The player's field may have named this GUID before the object existed, so the controlled unit
  // is refreshed now that it does.
  if (farsight == GetGUID() && UnitClientHooks().playerMaybeUpdateControlledUnit)
    UnitClientHooks().playerMaybeUpdateControlledUnit(GetGUID());
}

void CGDynamicObject_C::CreateEffects() {
  const SpellVisualRec* visual = VisualOf(m_dynamicObj[DYNAMICOBJECT_WORD_SPELLID], false);
  if (!visual || !visual->m_col11) return;
  const SpellVisualKitRec* kit = g_spellVisualKitDB.GetRecord(visual->m_col13);
  if (!kit) return;
  for (uint32_t i = 0; i < 4; ++i) {
    // Only the first ground-effect entry of the four counts: the break below ends the loop even
    // when its parameter is rejected.
    if (uint32_t(kit->m_charProc[i]) != kGroundEffectKind) continue;
    // Table data: a model number outside the six ground-effect models makes none.
    float parameter = FloatBits(kit->m_col19[i]);
    // The range is tested before the cast, because converting a negative, huge or NaN float to an
    // integer is undefined. 5.9 gives model 5 and 6.0 gives none. An effect already held is kept,
    // so its handle is not overwritten.
    if (parameter >= 0.0f && parameter <= 255.9999f && uint32_t(parameter) < kGroundEffectModels &&
        s_hooks.createGroundEffect && !m_groundEffect)
      m_groundEffect = s_hooks.createGroundEffect(GetPosition(), GetRadius(), m_dynamicObj[DYNAMICOBJECT_WORD_SPELLID],
                                                  uint32_t(parameter), kit->m_col23[i]);
    break;
  }
  if (kit->m_col13) {
    // The old loop is stopped first; otherwise its handle would be lost and the sound could no
    // longer be stopped from here.
    StopLoopSound();
    if (s_hooks.playObjectSound) m_loopSound = s_hooks.playObjectSound(GetGUID(), uint32_t(kit->m_col13), 2.0f, -1);
  }
}

void CGDynamicObject_C::ReleaseEffects() {
  if (m_groundEffect && s_hooks.releaseGroundEffect) s_hooks.releaseGroundEffect(m_groundEffect);
  // Clearing the handle makes a second release harmless, as when the destructor follows Disable.
  m_groundEffect = nullptr;
  StopLoopSound();
}

void CGDynamicObject_C::StopLoopSound() {
  if (m_loopSound) OsSoundStopWithFade(m_loopSound, 3.0f);
  m_loopSound = nullptr;
}

void CGDynamicObject_C::Disable() {
  CGObject_C::Disable();
  ReleaseEffects();
}

void CGDynamicObject_C::Reenable() {
  CGObject_C::Reenable();
  if (m_model) Activate();
  // Disable released the effects, so they are built again from the current words.
  CreateEffects();
}

bool CGDynamicObject_C::CheckModelLoaded() {
  if (!CGObject_C::CheckModelLoaded()) return false;
  m_animFlags = 0;
  if (ObjectModelHasAnimation(m_model, 0)) m_animFlags |= DYNANIM_HAS_STAND;
  if (ObjectModelHasAnimation(m_model, 1)) m_animFlags |= DYNANIM_HAS_HOLD;
  uint32_t kind = GetKind();
  // Kinds 1 and 2 keep their scale. Others are fitted to the server's radius: radius 8 over model
  // bounds of 4 gives scale 2.
  if (kind != 1 && kind != 2) {
    C3Vector centre(0, 0, 0);
    float radius = 0.0f;
    if (!ObjectModelGetCurrentBounds(m_model, &centre, &radius)) radius = 0.0f;
    // Written as a negation so that NaN also falls through to the table's radius; with no row the
    // radius is 0 and the scale is left alone.
    if (!(radius > 0.001f)) {
      const SpellVisualEffectNameRec* effect = GetAreaEffect();
      radius = effect ? FloatBits(effect->m_col4) : 0.0f;
    }
    // Server radius and table radius alike: only a finite, positive scale is used.
    float scale = radius > 0.0f ? GetRadius() / radius : 0.0f;
    if (std::isfinite(scale) && scale > 0.0f) m_modelScale = scale;
    // The scale is known only now: the model is drawn with it from this frame on.
    m_renderScale = m_modelScale;
  }
  // The masked flags equal HOLD only when the stand animation is absent; then animation 1 is
  // started here.
  if ((m_animFlags & (DYNANIM_HAS_STAND | DYNANIM_HAS_HOLD)) == DYNANIM_HAS_HOLD) PlayAnimation(m_model, 1, 0, nullptr);
  return true;
}

// Runs again each time a sequence ends, which keeps the model moving. Animation 1 is preferred,
// and 0 is asked for otherwise.
void CGDynamicObject_C::PlayIdleAnimation() {
  PlayAnimation(m_model, (m_animFlags & DYNANIM_HAS_HOLD) ? 1 : 0, 0, nullptr);
}

int DynamicObjectOnSequenceDone(HMODEL, void* user) {
  if (CGDynamicObject_C* object = DynamicObjectOf(user)) object->PlayIdleAnimation();
  return 1;
}

void DynamicObjectHandleAnimEvent(const char* event, const C3Vector& position, void*, int32_t) {
  if (!event) return;
  if (!strncmp(event, "$SND", 4)) {
    if (s_hooks.playSoundByName) s_hooks.playSoundByName(event + 4, position);
    return;
  }
  if (!strncmp(event, "$SHK", 4)) {
    // The text after the four-character tag is the number: "$SHK12" shakes with 12, and text
    // without digits gives 0.
    if (s_hooks.cameraShake) s_hooks.cameraShake(int32_t(strtol(event + 4, nullptr, 10)), position);
    return;
  }
  char text[160];
  // The event name is cut at 64 characters so that the fixed text after it still fits the buffer.
  snprintf(text, sizeof(text), "UNKNOWNANIMEVENT|%.64s|CGDynamicObject_C|CGDynamicObject_C::HandleAnimEvent", event);
  SysMsg(1, 16, text);
}
