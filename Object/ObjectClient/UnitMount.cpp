// The unit's model from its display records, and riding: the mount model carries
// the character model at its attachment point 0, so while riding the object's model
// is the mount's and the character's is kept in m_tempCharModel.
#include <cstdio>

#include "Base/CDataStore.h"
#include "DBClient.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "ObjectModel.h"
#include "SStr.h"
#include "Services/SysMsg/SysMsg.h"
#include "UnitAnimation.h"
#include "UnitAnimationCalls.h"
#include "UnitClientHooks.h"
#include "UnitNames.h"

namespace {

const uint32_t kMountAttachment = 0;  // ATTACH_MOUNTMAIN
const uint32_t kUnitModelFlags = 0x100800u;
const uint32_t kQuestGiverFlag = 0x2;  // UNIT_NPC_FLAGS

template <class F, class... A>
void Hook(F* hook, A... args) {
  if (hook) hook(args...);
}

void SysMsg(const char* text) { SysMsgAdd(text, SYSMSG_WARNING, SYSMSG_CAT_WORLD); }

// Server data names the mount: a mount without records or without its attachment
// point leaves the rider on foot, with a system message and a connection.log line.
// The animations a mount moves by: Walk, Run, RunRight, RunLeft, Sprint.
void SetMountAnimationOptions(HMODEL model) {
  static const uint32_t kMoves[] = {4, 5, 92, 93, 143};
  const uint32_t kMountMoves = 14;
  if (model && UnitClientHooks().modelSetAnimationOption)
    UnitClientHooks().modelSetAnimationOption(model, kMountMoves, kMoves, 5);
}

void RefuseMount(const CGUnit_C& unit, const char* reason) {
  char text[96];
  snprintf(text, sizeof(text), "%s|%d", reason, int32_t(unit.m_obj[UNIT_FIELD_MOUNTDISPLAYID]));
  SysMsg(text);
  ObjectClientLogProtocol("unit 0x%016llX: mount display %u not shown (%s)",
                          static_cast<unsigned long long>(unit.m_guid), unit.m_obj[UNIT_FIELD_MOUNTDISPLAYID], reason);
}

const CreatureModelDataRec* MountModelData(uint32_t mountDisplayId, const CreatureDisplayInfoRec** display) {
  *display = g_creatureDisplayInfoDB.GetRecord(int32_t(mountDisplayId));
  return *display ? g_creatureModelDataDB.GetRecord((*display)->m_col1) : nullptr;
}

// The rider's size on its mount: its race's mount scale for players, else 1. A
// table value that is negative or 0 (nothing to divide by) reads as 1.
float MountScaleOf(const CGUnit_C& unit) {
  if (!unit.IsA(TYPEMASK_PLAYER)) return 1.0f;
  const ChrRacesRec* race = g_chrRacesDB.GetRecord(int32_t(unit.m_obj[UNIT_FIELD_BYTES_0] & 0xFF));
  return race && race->m_MountScale > 0.0f ? race->m_MountScale : 1.0f;
}

}  // namespace

HMODEL CGUnit_C::GetModel() const {
  if (!IsRiding()) return CGObject_C::GetModel();
  if (m_tempCharModel) ObjectModelAddRef(m_tempCharModel);
  return m_tempCharModel;
}

bool CGUnit_C::GetMountModelFileName(char* out, uint32_t chars) const {
  const CreatureDisplayInfoRec* display;
  const CreatureModelDataRec* modelData = MountModelData(m_obj[UNIT_FIELD_MOUNTDISPLAYID], &display);
  if (!modelData || !modelData->m_col2 || !modelData->m_col2[0]) return false;
  SStrCopy(out, modelData->m_col2, chars);
  return true;
}

void CGUnit_C::Mount() {
  const UNITCLIENTHOOKS& hooks = UnitClientHooks();
  if (IsA(TYPEMASK_PLAYER)) Hook(hooks.playerOnMount, m_guid, true);
  if (!IsRiding() && m_model) {
    const CreatureDisplayInfoRec* display;
    const CreatureModelDataRec* modelData = MountModelData(m_obj[UNIT_FIELD_MOUNTDISPLAYID], &display);
    char name[260];
    if (!modelData || !GetMountModelFileName(name, sizeof(name))) {
      RefuseMount(*this, "MOUNTDISPLAYIDNOTFOUND");
      return;
    }
    HMODEL mount = ObjectModelCreateForType(name, GetTypeMask(), kUnitModelFlags);
    // A model still loading knows none of its points yet: the rider's attachment waits
    // for the load, and only a loaded model can be found to lack the saddle.
    bool loaded = mount && ObjectModelIsLoaded(mount, 0);
    if (!mount || (loaded && !ObjectModelHasLinkPoint(mount, kMountAttachment))) {
      if (mount) ObjectModelRelease(mount);
      RefuseMount(*this, "MOUNTDISPLAYIDNOMOUNTATTACHMENT");
      return;
    }
    UnitAnimStop(*this, m_currentAnims[ANIMBONE_ROOT]);
    UnitAnimPlay(*this, ANIM_MOUNT);
    SetDisplayTextures(mount, display);
    SetMountAnimationOptions(mount);
    m_mountFootprintTexture = modelData->m_col6;
    m_mountFootprintSize[0] = float(modelData->m_col8) / 36.0f;
    m_mountFootprintSize[1] = float(modelData->m_col7) / 36.0f;
    // The rider's hips and legs follow the mount's saddle.
    HMODEL character = m_model;
    ObjectModelSetObjectFlag(character, 4, true);
    ObjectModelSetObjectFlag(character, 6, true);
    m_mountScale = MountScaleOf(*this);
    ObjectModelAttach(mount, kMountAttachment, character, GetRenderScale() / m_mountScale);
    // The object's model becomes the mount; the unit keeps its own reference of the rider.
    ObjectModelAddRef(character);
    m_tempCharModel = character;
    SetModel(mount);
    UnitAnimationAttachModel(this);
    m_mountSoundData = g_creatureSoundDataDB.GetRecord(display->m_col2);
    if (!m_mountSoundData) m_mountSoundData = g_creatureSoundDataDB.GetRecord(modelData->m_col13);
    m_renderScale *= m_mountScale;
    m_unitFlags |= UNITFLAG_RIDING;
  }
  UnitAnimUpdateBase(*this);
}

void CGUnit_C::Dismount() {
  if (IsA(TYPEMASK_PLAYER)) Hook(UnitClientHooks().playerOnMount, m_guid, false);
  if (!IsRiding()) return;
  if (m_model) ObjectModelDetachAllAt(m_model, kMountAttachment);
  HMODEL character = m_tempCharModel;
  m_tempCharModel = nullptr;
  m_unitFlags &= ~UNITFLAG_RIDING;
  SetModel(character);
  UnitAnimationAttachModel(this);
  ReattachEffects(character);
  m_mountSoundData = nullptr;
  m_renderScale /= m_mountScale;
  m_mountScale = 1.0f;
  UnitAnimStop(*this, ANIM_MOUNT);
  UnitAnimUpdateBase(*this);
}

void CGUnit_C::RefreshDisplay() {
  SetupDisplayInfo();
  m_builtDisplayId = m_obj[UNIT_FIELD_DISPLAYID];
  UnitRequestCreatureRecord(*this);
  if (m_model) UnitAnimationAttachModel(this);
}

void CGUnit_C::TearDownModel() {
  const UNITCLIENTHOOKS& hooks = UnitClientHooks();
  Hook(hooks.unitCombatEndVisuals, m_guid);
  FreeImpacts();
  ReleaseNamePlate();
  Hook(hooks.unitEffectsRemoveAll, m_guid);
  FreeComponent();
  if (m_model) {
    ReleaseNameRecord();
    if (IsRiding()) {
      ObjectModelDetachAllAt(m_model, kMountAttachment);
    } else {
      SetModel(nullptr);
    }
  }
  Hook(hooks.stopSounds, m_guid);
}

void CGUnit_C::BuildModel() {
  // Without records or a renderer the unit simply has no model.
  if (!m_displayInfo || !m_modelData) return;
  bool riding = IsRiding();
  // A rider whose mount is gone from the world has nothing to sit on.
  if (riding && !m_model) return;
  if (!riding) SetModel(nullptr);
  char name[260];
  ObjectModelFileNameByType(GetTypeID(), m_obj, name, sizeof(name));
  if (!name[0]) return;
  HMODEL character = ObjectModelCreateForType(name, GetTypeMask(), kUnitModelFlags);
  if (!character) return;
  SetMountAnimationOptions(character);
  m_builtDisplayId = m_obj[UNIT_FIELD_DISPLAYID];
  if (riding) {
    ObjectModelAttach(m_model, kMountAttachment, character, 1.0f);
    if (m_tempCharModel) ObjectModelRelease(m_tempCharModel);
    m_tempCharModel = character;
  } else {
    SetModel(character);
    UnitAnimationAttachModel(this);
  }
  ResetAnimSlots();
  if (IsDeadOrGhost())
    PlayDeadPose();
  else
    UnitAnimUpdateBase(*this);
  UnitAnimUpdateHeadLook(*this);
  UpdateAlpha();
  SetDisplayTextures(character, m_displayInfo);
  CreateComponent(character);
  // The model GetModel gives, riding or not: the character just built.
  ReattachEffects(character);
  // A quest giver's status belongs to the model it was shown on: asked again.
  if (m_obj[UNIT_NPC_FLAGS] & kQuestGiverFlag) {
    SetQuestGiverStatus(0);
    CDataStore msg;
    msg.Put32(CMSG_QUESTGIVER_STATUS_QUERY).Put64(m_guid);
    msg.Finalize();
    ClntObjMgrSend(&msg);
  }
}
