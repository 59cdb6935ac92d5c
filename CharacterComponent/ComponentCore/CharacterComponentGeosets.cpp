// The geosets a character model shows: the description's sixteen, changed by what the
// equipped items cover (gloves, boots, robes, tabard, cape).
#include <cstring>

#include "CharacterComponent.h"
#include "CharacterComponentInternal.h"
#include "DBClient.h"
#include "Model/Render/ModelInstance.h"
#include "Model/Render/ModelRender.h"

namespace {

// The geoset value n (1 to 3) of the item in a slot; 0 for none.
int32_t SlotGroup(const CharacterComponent* component, uint32_t slot, uint32_t n) {
  // n counts from 1 while the column array counts from 0, so n = 3 reads m_col6[2]. An n of 0
  // would read before the array.
  const ItemDisplayInfoRec* rec = component->m_itemSlots[slot];
  return rec ? rec->m_col6[n - 1] : 0;
}

// Writes straight into the caller's array. Show drops ids outside 0 to 1700, since they are built
// from table values, while Hide checks nothing and relies on the constant ranges passed to it.
class GeosetSet {
public:
  explicit GeosetSet(uint8_t* shown) : m_shown(shown) {}
  void Show(int32_t id) {
    if (id >= 0 && id < CHARACTER_GEOSET_IDS) m_shown[id] = 1;
  }
  void Hide(int32_t first, int32_t last) {
    for (int32_t id = first; id <= last; ++id) m_shown[id] = 0;
  }

private:
  uint8_t* m_shown;
};

}  // namespace

void CharacterComponentComputeGeosets(const CharacterComponent* component, uint8_t shown[CHARACTER_GEOSET_IDS]) {
  memset(shown, 0, CHARACTER_GEOSET_IDS);
  GeosetSet set(shown);
  set.Show(0);
  // The description's geosets go in first, so that the Hide calls below can take them out again.
  for (int32_t id : component->m_desc.geosets) set.Show(id);

  // Gloves with sleeves cover the chest's.
  if (int32_t gloves = SlotGroup(component, COMPONENT_SLOT_HANDS, 1)) {
    // A glove value of 2 clears the whole group and shows 403. The chest's sleeves are then not
    // looked at.
    set.Hide(401, 499);
    set.Show(401 + gloves);
  } else if (int32_t sleeves = SlotGroup(component, COMPONENT_SLOT_CHEST, 1)) {
    set.Show(801 + sleeves);
  }
  // A shirt's sleeves only while nothing above it covers the lower arm.
  const CharacterLayerSet& armLower = component->m_sectionLayers[1];
  bool armCovered = false;
  for (uint32_t layer = 1; layer <= 6; ++layer) armCovered = armCovered || armLower.textures[layer];
  if (int32_t shirtSleeves = SlotGroup(component, COMPONENT_SLOT_SHIRT, 1); shirtSleeves && !armCovered)
    set.Show(801 + shirtSleeves);

  int32_t chestRobe = SlotGroup(component, COMPONENT_SLOT_CHEST, 3);
  int32_t legsRobe = SlotGroup(component, COMPONENT_SLOT_LEGS, 3);
  bool robe = chestRobe || legsRobe;
  // A robe replaces boots, so the feet slot is read only without one. The chest's value wins over
  // the legs': chest 0 and legs 1 show 1302. Hiding starts at 902 and so leaves 901 as it was.
  if (robe) {
    set.Hide(501, 599);
    set.Hide(902, 999);
    set.Hide(1100, 1199);
    set.Hide(1300, 1399);
    set.Show(1301 + (chestRobe ? chestRobe : legsRobe));
  } else if (int32_t boots = SlotGroup(component, COMPONENT_SLOT_FEET, 1)) {
    set.Hide(501, 599);
    set.Show(901);
    set.Show(501 + boots);
  } else {
    // Legs without a second value add 0 and give the plain 901; a value of 1 gives 902.
    set.Show(901 + SlotGroup(component, COMPONENT_SLOT_LEGS, 2));
  }

  int32_t tabard = SlotGroup(component, COMPONENT_SLOT_TABARD, 1);
  if (component->m_tabardShown)
    set.Show(1202);
  else if (!robe && tabard)
    set.Show(1201 + tabard);

  // Only a chest robe counts here; with a legs robe the trousers value can still show a geoset of
  // the group hidden above.
  if (!chestRobe && !tabard) {
    if (int32_t shirtLower = SlotGroup(component, COMPONENT_SLOT_SHIRT, 2)) set.Show(1001 + shirtLower);
    if (int32_t trousers = SlotGroup(component, COMPONENT_SLOT_LEGS, 1)) set.Show(1101 + trousers);
  }
  if (int32_t cape = SlotGroup(component, COMPONENT_SLOT_BACK, 1)) {
    set.Hide(1500, 1599);
    set.Show(1501 + cape);
  }
}

void CharacterComponentUpdateGeosets(CharacterComponent* component) {
  if (!component->m_geosetsDirty) return;
  HMODEL model = component->m_desc.hModel;
  if (model) {
    uint8_t alpha = ModelGetAlpha(model);
    uint8_t shown[CHARACTER_GEOSET_IDS];
    CharacterComponentComputeGeosets(component, shown);
    // Everything is hidden first and the computed set shown after, so nothing remains from the
    // former equipment. The merge comes last because it needs the final visibility.
    ModelSetGeosetGroupRangeHidden(model, 0, CHARACTER_GEOSET_IDS - 1, 1);
    for (uint32_t id = 0; id < CHARACTER_GEOSET_IDS; ++id)
      if (shown[id]) ModelSetGeosetGroupHidden(model, id, 0);
    ModelMergeGeosets(model);
    ModelSetAlpha(model, alpha, 2, 1);
  }
  component->m_geosetsDirty = 0;
}
