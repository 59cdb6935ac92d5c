// Interaction icons over units: the icon models, the quest-giver status that picks
// one, where a unit wears it; entering view and NPC flag changes, which ask the
// server for the icon's status and close NPC windows the unit no longer serves.
#include "Base/CDataStore.h"
#include "Base/Status.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectModel.h"
#include "UnitClientHooks.h"
#include "UnitInteractIcons.h"
#include "UnitOverlayHooks.h"
#include "UnitReaction.h"

namespace {

// Loads one model per icon index into a shared table and gives each unit its own instance of one,
// attached to the unit's model. A quest-giver status is mapped to an icon index and passed to
// ShowInteractIcon, which first drops the icon the unit wears. Entering view and changes of the
// NPC flags send the status queries. The table has to be loaded first, because an entry without a
// model shows nothing.
struct INTERACTICONMODELINFO {
  HMODEL model;
  const char* file;
};
// Entry 0 means no icon; it has no file, so loading starts at 1.
INTERACTICONMODELINFO s_interactIconModelInfo[INTERACTICON_NUMITEMS] = {
    {nullptr, nullptr},
    {nullptr, "Interface\\Buttons\\TalkToMe.mdx"},
    {nullptr, "Interface\\Buttons\\TalkToMeQuestion_Grey.mdx"},
    {nullptr, "Interface\\Buttons\\TalkToMeGrey.mdx"},
    {nullptr, "Interface\\Buttons\\TalkToMeGreen.mdx"},
    {nullptr, "Interface\\Buttons\\TalkToMeBlue.mdx"},
    {nullptr, "Interface\\Buttons\\TalkToMeQuestionMark.mdx"},
};
// Indexed by quest-giver status: status 1 gives icon 3, status 5 gives icon 6, and statuses 0 and
// 2 give none.
const uint32_t kQuestGiverIcons[QUEST_GIVER_NUMITEMS] = {0, 3, 0, 2, 1, 6};

// Attachment points: over the head, and over a mounted unit's head.
constexpr uint32_t kIconPoint = 18;
constexpr uint32_t kMountedIconPoint = 29;

// NPC flags.
constexpr uint32_t kGossip = 0x1, kQuestGiver = 0x2, kFlightMaster = 0x8, kTrainer = 0x10, kBanker = 0x80;

void SendGuidQuery(uint32_t opcode, uint64_t guid) {
  CDataStore msg;
  msg.Put32(opcode).Put64(guid);
  msg.Finalize();
  ClntObjMgrSend(&msg);
}

// A flight master is asked for its status only while it is not hostile.
void QueryTaxiStatus(const CGUnit_C& unit) {
  // Reactions 0 and 1, the two that GetNameColor paints red, send nothing; neither does a negative
  // one.
  if (UnitGetReaction(unit.m_guid, ClntObjMgrGetActivePlayer()) > 1)
    SendGuidQuery(CMSG_TAXINODE_STATUS_QUERY, unit.m_guid);
}

// Closes the window only if it belongs to this unit, so another NPC's open window stays.
void CloseWindowOf(const CGUnit_C& unit, UNITNPCWINDOW window) {
  const UNITOVERLAYHOOKS& hooks = UnitOverlayHooks();
  if (hooks.npcWindowUnit && hooks.npcWindowClose && hooks.npcWindowUnit(window) == unit.m_guid)
    hooks.npcWindowClose(window);
}

}  // namespace

// Entries already loaded are skipped, so a repeated call retries just the empty ones. A failure
// does not stop the loop, and *missing receives the first failing index.
bool UnitInteractIconsInitialize(uint32_t* missing) {
  bool all = true;
  for (uint32_t i = 1; i < INTERACTICON_NUMITEMS; ++i) {
    INTERACTICONMODELINFO& info = s_interactIconModelInfo[i];
    if (!info.model) {
      CStatus status;
      info.model = ObjectModelCreate(info.file, &status);
    }
    if (!info.model && all) {
      all = false;
      if (missing) *missing = i;
    }
  }
  return all;
}

void UnitInteractIconsShutdown() {
  for (INTERACTICONMODELINFO& info : s_interactIconModelInfo) {
    if (info.model) ObjectModelRelease(info.model);
    // Cleared so that a later initialisation loads the model again.
    info.model = nullptr;
  }
}

void CGUnit_C::SetQuestGiverStatus(uint32_t status) {
  if (status >= QUEST_GIVER_NUMITEMS) return;
  uint32_t icon = kQuestGiverIcons[status];
  // Icons are compared, not statuses: going from status 0 to 2 keeps icon 0 and touches no model.
  if (icon != kQuestGiverIcons[m_questGiverStatus]) ShowInteractIcon(icon);
  m_questGiverStatus = status;
}

void CGUnit_C::ShowInteractIcon(uint32_t index) {
  // The old icon goes before the index is checked, so index 0 simply clears it.
  RemoveInteractIcon();
  if (index == 0 || index >= INTERACTICON_NUMITEMS || !s_interactIconModelInfo[index].model) return;
  // The unit's own instance of the loaded icon (the loaded one keeps it cached).
  CStatus status;
  m_interactIcon = ObjectModelCreate(s_interactIconModelInfo[index].file, &status);
  if (!m_interactIcon) return;
  const UNITOVERLAYHOOKS& hooks = UnitOverlayHooks();
  // Without the hook the mode is 0, for which IsSelectableFor is false, and the icon starts
  // hidden.
  int32_t mode = hooks.nameRenderMode ? hooks.nameRenderMode() : 0;
  SetInteractIconShown(IsSelectableFor(uint32_t(mode)));
  HMODEL model = GetModel();
  if (!model) return;
  // A riding unit whose model lacks the mounted point wears the icon at the ordinary one.
  bool mounted = (m_unitFlags & UNITFLAG_RIDING) && ObjectModelHasLinkPoint(model, kMountedIconPoint);
  ObjectModelAttach(model, mounted ? kMountedIconPoint : kIconPoint, m_interactIcon, 1.0f);
  ObjectModelRelease(model);
}

void CGUnit_C::RemoveInteractIcon() {
  if (!m_interactIcon) return;
  if (HMODEL model = GetModel()) {
    // Both points are emptied, since the unit may have mounted or dismounted after the icon was
    // attached.
    ObjectModelDetachAllAt(model, kIconPoint);
    ObjectModelDetachAllAt(model, kMountedIconPoint);
    ObjectModelRelease(model);
  }
  ObjectModelRelease(m_interactIcon);
  m_interactIcon = nullptr;
}

void CGUnit_C::SetInteractIconShown(bool shown) {
  if (m_interactIcon) ObjectModelSetAnimation(m_interactIcon, shown ? 1 : 0, 0);
}

void CGUnit_C::OnEnterView() {
  RemoveInteractIcon();
  if (!ClntObjMgrFindObject(ClntObjMgrGetActivePlayer())) return;
  uint32_t flags = m_obj[UNIT_NPC_FLAGS];
  if (flags & kQuestGiver) SendGuidQuery(CMSG_QUESTGIVER_STATUS_QUERY, m_guid);
  if (flags & kFlightMaster) QueryTaxiStatus(*this);
}

// Needs the new flags already stored in m_obj. With old 0x3 and new 0x2, changed is 0x1: the
// gossip window closes and the quest-giver part is left alone.
void CGUnit_C::OnNpcFlagsChanged(uint32_t oldFlags) {
  uint32_t flags = m_obj[UNIT_NPC_FLAGS];
  uint32_t changed = flags ^ oldFlags;
  if ((changed & kGossip) && !(flags & kGossip)) CloseWindowOf(*this, UNITNPCWINDOW_GOSSIP);
  if (changed & kQuestGiver) {
    // With the stored status back at 0, an answer that maps to an icon differs from it and is
    // shown.
    SetQuestGiverStatus(0);
    if (flags & kQuestGiver)
      SendGuidQuery(CMSG_QUESTGIVER_STATUS_QUERY, m_guid);
    else
      CloseWindowOf(*this, UNITNPCWINDOW_QUEST);
  }
  if (changed & kFlightMaster) {
    RemoveInteractIcon();
    if (flags & kFlightMaster)
      QueryTaxiStatus(*this);
    else
      CloseWindowOf(*this, UNITNPCWINDOW_TAXI);
  }
  if ((changed & kTrainer) && !(flags & kTrainer)) CloseWindowOf(*this, UNITNPCWINDOW_TRAINER);
  if ((changed & kBanker) && !(flags & kBanker)) CloseWindowOf(*this, UNITNPCWINDOW_BANK);
}
