// The unit's client-table records: display, model data, sound data and blood
// levels, the model file name, the low-health state, weapon display records and the
// spell values the display reads.
#include <cstdio>
#include <cstring>

#include "DBClient.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectModel.h"
#include "ObjectWorld.h"
#include "SErr.h"
#include "SStr.h"
#include "Services/SysMsg/SysMsg.h"
#include "UnitClientHooks.h"

static void SysMsg(uint32_t severity, uint32_t category, const char* text) { SysMsgAdd(text, severity, category); }

// The model file of a display id, or "NoName" with the message of the missing record.
static const char* ModelFileOfDisplay(uint32_t displayId) {
  char text[64];
  const CreatureDisplayInfoRec* display = g_creatureDisplayInfoDB.GetRecord(int32_t(displayId));
  if (!display) {
    snprintf(text, sizeof(text), "NOCREATUREDISPLAYIDFOUND|%d", int32_t(displayId));
    SysMsg(1, 2, text);
    return "NoName";
  }
  const CreatureModelDataRec* model = g_creatureModelDataDB.GetRecord(display->m_col1);
  if (!model || !model->m_col2) {
    snprintf(text, sizeof(text), "INVALIDDISPLAYMODELRECORD|%d|%d", display->m_col1, int32_t(displayId));
    SysMsg(1, 16, text);
    return "NoName";
  }
  return model->m_col2;
}

const char* CGUnit_C::GetModelFileName() const { return ModelFileOfDisplay(m_obj[UNIT_FIELD_DISPLAYID]); }

void ObjectModelFileNameByType(uint32_t typeId, const uint32_t* data, char* out, uint32_t chars) {
  out[0] = '\0';
  if (typeId == ID_UNIT || typeId == ID_PLAYER) SStrCopy(out, ModelFileOfDisplay(data[UNIT_FIELD_DISPLAYID]), chars);
  if (typeId == ID_GAMEOBJECT)
    if (const char* name = GameObjectModelFileName(data)) SStrCopy(out, name, chars);
  if (typeId == ID_DYNAMICOBJECT) SStrCopy(out, DynamicObjectModelFileName(data), chars);
  if (typeId == ID_CORPSE) SStrCopy(out, CorpseModelFileName(data), chars);
}

void CGUnit_C::SetupDisplayInfo() {
  m_displayInfo = nullptr;
  m_displayInfoExtra = nullptr;
  m_modelData = nullptr;
  m_soundData = nullptr;
  m_bloodRec = nullptr;
  // Without the installation's tables (tools, tests) a unit simply has no display.
  if (!g_creatureDisplayInfoDB.IsLoaded()) return;
  uint32_t displayId = m_obj[UNIT_FIELD_DISPLAYID];
  // Server data: a unit without a display id, or with an unknown one, is shown by
  // the table's first record rather than ending the program.
  const CreatureDisplayInfoRec* display = g_creatureDisplayInfoDB.GetRecord(int32_t(displayId));
  if (!display) {
    char text[96];
    snprintf(text, sizeof(text), "NOUNITDISPLAYID|%d|%s", int32_t(displayId), GetName() ? GetName() : "Unknown Being");
    SysMsg(2, 2, text);
    display = g_creatureDisplayInfoDB.GetRecordByIndex(0);
  }
  if (!display) return;
  m_displayInfo = display;
  m_displayInfoExtra = g_creatureDisplayInfoExtraDB.GetRecord(display->m_col3);
  m_modelData = g_creatureModelDataDB.GetRecord(display->m_col1);
  m_soundData = g_creatureSoundDataDB.GetRecord(display->m_col2);
  if (!m_soundData && m_modelData) m_soundData = g_creatureSoundDataDB.GetRecord(m_modelData->m_col13);
  m_bloodRec = g_unitBloodLevelsDB.GetRecord(display->m_col10);
  if (!m_bloodRec && m_modelData) m_bloodRec = g_unitBloodLevelsDB.GetRecord(m_modelData->m_col5);
  if (!m_bloodRec) m_bloodRec = g_unitBloodLevelsDB.GetRecordByIndex(0);
}

void CGUnit_C::OnDisplayChanged() {
  if (!g_creatureDisplayInfoDB.IsLoaded()) return;
  uint32_t displayId = m_obj[UNIT_FIELD_DISPLAYID];
  const CreatureDisplayInfoRec* display = g_creatureDisplayInfoDB.GetRecord(int32_t(displayId));
  if (!display) {
    char text[96];
    snprintf(text, sizeof(text), "NOUNITDISPLAYID|%d|%s", int32_t(displayId), GetName() ? GetName() : "Unknown Being");
    SysMsg(2, 2, text);
    return;
  }
  if (display == m_displayInfo) return;
  // Another display of the same model and sounds looks the same: nothing to rebuild.
  const CreatureSoundDataRec* sounds = g_creatureSoundDataDB.GetRecord(display->m_col2);
  const CreatureModelDataRec* modelData = g_creatureModelDataDB.GetRecord(display->m_col1);
  if (!sounds && modelData) sounds = g_creatureSoundDataDB.GetRecord(modelData->m_col13);
  if (m_displayInfo && display->m_col1 == m_displayInfo->m_col1 && sounds == m_soundData) return;
  TearDownModel();
  SetupDisplayInfo();
  // A display whose model data is missing (server data) leaves the unit without a
  // model rather than ending the program.
  BuildModel();
  RefreshEquipmentDisplay();
  ChooseAttachmentEffects();
}

void CGUnit_C::RenderSelectionCircle() {
  float radius;
  memcpy(&radius, &m_obj[UNIT_FIELD_BOUNDINGRADIUS], 4);
  float e = GetScale() * radius;
  NQuorrel::C3Vector p = GetPosition();
  uint32_t color = 0;
  GetNameColor(&color);
  ObjectWorldRenderBlob(NQuorrel::CAaBox(NQuorrel::C3Vector(p.x - e, p.y - e, p.z - 2 * e),
                                         NQuorrel::C3Vector(p.x + e, p.y + e, p.z + 2 * e)),
                        color, 0.5f);
}

bool CGUnit_C::IsDeadOrGhost() const { return int32_t(m_obj[UNIT_FIELD_HEALTH]) <= 0; }

void CGUnit_C::UpdateLowHealth() {
  int32_t health = int32_t(m_obj[UNIT_FIELD_HEALTH]);
  int32_t maxHealth = int32_t(m_obj[UNIT_FIELD_MAXHEALTH]);
  // Formed in double against the single-precision 0.2, so exactly a fifth is below.
  bool low = m_bloodRec && maxHealth > 0 && (1.0 / maxHealth) * health < double(0.2f) && !IsDeadOrGhost();
  m_unitFlags = low ? (m_unitFlags | UNITFLAG_LOW_HEALTH) : (m_unitFlags & ~UNITFLAG_LOW_HEALTH);
}

void CGUnit_C::UpdateAlpha() {
  // The display's opacity is the low byte of its sixth word.
  uint32_t alpha = m_displayInfo ? uint32_t(m_displayInfo->m_col5) & 0xFF : 255;
  if ((m_obj[UNIT_FIELD_BYTES_1] >> 24) & 0x3) alpha = alpha * 171 / 512;
  SetTargetAlpha(uint8_t(alpha), 1000);
}

const ItemDisplayInfoRec* CGUnit_C::GetWeaponDisplayRecord(uint32_t slot) const {
  return slot < 3 ? g_itemDisplayInfoDB.GetRecord(int32_t(m_obj[UNIT_VIRTUAL_ITEM_SLOT_DISPLAY + slot])) : nullptr;
}

// Spell columns read here: 5 attributes, 23 maximum level, 26 duration index.
int32_t CGUnit_C::GetSpellSkillValue(uint32_t spell) const {
  BRASK_VALIDATE(!IsA(TYPEMASK_PLAYER), "!IsA(TYPE_PLAYER)");
  const SpellRec* rec = g_spellDB.GetRecord(int32_t(spell));
  if (!rec) return 0;
  int64_t value = 5 * int64_t(int32_t(m_obj[UNIT_FIELD_LEVEL]));
  int32_t maxLevel = rec->m_col23;
  if (maxLevel > 0 && value > 5 * int64_t(maxLevel)) value = 5 * int64_t(maxLevel);
  return value < 0 ? 0 : int32_t(value);
}

int32_t CGUnit_C::GetSpellDuration(uint32_t spell) const {
  const SpellRec* rec = g_spellDB.GetRecord(int32_t(spell));
  if (!rec) return 0;
  if (rec->m_col5 & 0x2) return 0x7FFFFFFF;
  const SpellDurationRec* duration = g_spellDurationDB.GetRecord(rec->m_col26);
  if (!duration) return 0;
  int64_t d = int64_t(duration->m_col1) + int64_t(duration->m_col2) * (GetSpellSkillValue(spell) / 5);
  if (duration->m_col3 > d) d = duration->m_col3;
  int32_t castSpeed = int32_t(m_obj[UNIT_MOD_CAST_SPEED]);
  if (castSpeed > 0) d += d * castSpeed / 100;
  if (d < 0) d = 0;
  return d > 0x7FFFFFFF ? 0x7FFFFFFF : int32_t(d);
}

void CGUnit_C::PlayUnitSound(uint32_t soundType, uint32_t flag, uint32_t value) {
  if (soundType == 8 || !UnitClientHooks().playUnitSound) return;
  UnitClientHooks().playUnitSound(m_guid, m_soundData, soundType, flag, value);
}

void CGUnit_C::PlayModelDataSound() {
  if (UnitClientHooks().playModelDataSound && m_modelData) UnitClientHooks().playModelDataSound(m_guid, m_modelData);
}

// ---- the extra record's looks ----

uint32_t CGUnit_C::GetDisplayRace() const {
  return m_displayInfoExtra ? uint32_t(m_displayInfoExtra->m_col1) : m_obj[UNIT_FIELD_BYTES_0] & 0xFF;
}
uint32_t CGUnit_C::GetDisplaySex() const {
  return m_displayInfoExtra ? uint32_t(m_displayInfoExtra->m_col2) : (m_obj[UNIT_FIELD_BYTES_0] >> 16) & 0xFF;
}
// Portraits and model frames ask for the styles of any unit: without an extra
// record they read 0.
uint32_t CGUnit_C::GetSkinColor() const { return m_displayInfoExtra ? uint32_t(m_displayInfoExtra->m_col4) : 0; }
uint32_t CGUnit_C::GetFaceStyle() const { return m_displayInfoExtra ? uint32_t(m_displayInfoExtra->m_col5) : 0; }
uint32_t CGUnit_C::GetHairStyle() const { return m_displayInfoExtra ? uint32_t(m_displayInfoExtra->m_col6) : 0; }
uint32_t CGUnit_C::GetHairColor() const { return m_displayInfoExtra ? uint32_t(m_displayInfoExtra->m_col7) : 0; }
const char* CGUnit_C::GetBakedTextureName() const { return m_displayInfoExtra ? m_displayInfoExtra->m_col18 : nullptr; }
