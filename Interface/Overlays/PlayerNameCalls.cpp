// The names' questions of units, their models, the world frame and the clock. Its
// own object, so a test's double can take its place at link time.
#include "Base/Handle.h"
#include "Model/Render/ModelAnim.h"
#include "Model/Render/ModelInstance.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "Os/OsTime.h"
#include "PlayerName.h"
#include "WorldFrameHooks.h"

HMODEL PlayerNameUnitModel(CGUnit_C* unit) { return unit->GetModel(); }

uint32_t PlayerNameUnitMountDisplayId(CGUnit_C* unit) {
  return unit->m_obj && unit->m_fieldWords > UNIT_FIELD_MOUNTDISPLAYID ? unit->m_obj[UNIT_FIELD_MOUNTDISPLAYID] : 0;
}

bool PlayerNameAttachmentPosition(HMODEL model, uint32_t attachment, NQuorrel::C3Vector* position) {
  return ModelGetObjectPosition(model, attachment, position) != 0;
}

void PlayerNameAddGeoset(HMODEL model, const NQuorrel::C3Vector* position, void* record, uint32_t* geosetId) {
  ModelAddCustomGeoset(model, position, PlayerNameModelCallback, record, geosetId);
}

void PlayerNameSetGeosetPosition(HMODEL model, uint32_t geosetId, const NQuorrel::C3Vector* position) {
  ModelSetCustomGeosetPosition(model, geosetId, position);
}

void PlayerNameRemoveGeoset(HMODEL model, uint32_t geosetId) { ModelRemoveCustomGeoset(model, geosetId); }

void PlayerNameReleaseModel(HMODEL model) { HandleRelease(model); }

bool PlayerNameUnitSelectableFor(CGUnit_C* unit, uint32_t mode) { return unit->IsSelectableFor(mode); }

// The unit's marker model (its interaction icon) shows with its name.
void PlayerNameUnitSetNameShown(CGUnit_C* unit, bool shown) { unit->SetInteractIconShown(shown); }

bool PlayerNameUnitNameColor(CGUnit_C* unit, uint32_t* argb) { return unit->GetNameColor(argb); }

uint32_t PlayerNameUnitNameText(CGUnit_C* unit, uint32_t playerMask, uint32_t unitMask, char* buffer, uint32_t size) {
  return unit->FormatNameText(playerMask, unitMask, buffer, size);
}

const NQuorrel::C44Matrix* PlayerNameViewMatrix() { return WorldFrameViewProjection(); }

uint32_t PlayerNameTickCount() { return OsGetTickCount(); }

uintptr_t PlayerNameCreateFlag() { return ClntObjMgrGetCreateFlag(); }
