// Lookups of the client tables and units the builders share: effect and aura names,
// the owner title of a pet or a created unit.
#include "CGObject_C.h"
#include "ClientDBRecords.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "GameUIFormat.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "Tooltip.h"

namespace {

enum TITLEKIND { TITLE_PET, TITLE_MINION, TITLE_CHARM, TITLE_GUARDIAN, TITLE_CREATION, TITLE_NONE };

const char* const kTitleKeys[] = {"UNITNAME_TITLE_PET", "UNITNAME_TITLE_MINION", "UNITNAME_TITLE_CHARM",
                                  "UNITNAME_TITLE_GUARDIAN", "UNITNAME_TITLE_CREATION"};

uint64_t GuidAt(const CGObject_C* object, uint32_t word) {
  return uint64_t(object->m_obj[word]) | (uint64_t(object->m_obj[word + 1]) << 32);
}

// The title of a unit made by spellId: by the type of the spell's first effect.
TITLEKIND CreationKind(uint32_t spellId) {
  const SpellRec* spell = g_spellDB.GetRecord(int32_t(spellId));
  if (!spell) return TITLE_PET;
  int32_t type = spell->m_col56[0];
  switch (type) {
    case 28:
    case 73: return TITLE_MINION;
    case 42: return TITLE_GUARDIAN;
    case 56: return spell->m_effectMiscValue[0] == 0 ? TITLE_PET : TITLE_MINION;
    case 50:
    case 74: return TITLE_CREATION;
    default:
      if ((type >= 87 && type <= 90) || (type >= 104 && type <= 107)) return TITLE_CREATION;
      return TITLE_NONE;
  }
}

}  // namespace

void TooltipFormatUnitTitle(const CGUnit_C* unit, char* buffer, uint32_t size) {
  if (!unit || !buffer || !size) return;
  TITLEKIND kind = TITLE_NONE;
  uint64_t owner = GuidAt(unit, UNIT_FIELD_CHARMEDBY);
  if (owner) {
    kind = TITLE_CHARM;
  } else if ((owner = GuidAt(unit, UNIT_FIELD_CREATEDBY)) != 0) {
    kind = CreationKind(unit->m_obj[UNIT_CREATED_BY_SPELL]);
  }
  if (kind == TITLE_NONE) return;
  CGObject_C* object = ClntObjMgrObjectPtr(owner, __FILE__, __LINE__);
  if (!object || (object->GetTypeMask() & TYPEMASK_UNIT) != TYPEMASK_UNIT) return;
  const char* name = static_cast<const CGUnit_C*>(object)->GetUnitName();
  // The title is an interface text: a format only when it takes the one name.
  GameUIFormat(buffer, size, FrameScript_GetText(kTitleKeys[kind], -1, 0), "S", name ? name : "");
}

bool TooltipUnitOwnerText(uint64_t guid, char* out, uint32_t chars) {
  CGObject_C* object = guid ? ClntObjMgrFindObject(guid) : nullptr;
  if (!object || !object->IsA(TYPEMASK_UNIT) || !chars) return false;
  out[0] = '\0';
  TooltipFormatUnitTitle(static_cast<CGUnit_C*>(object), out, chars);
  return out[0] != '\0';
}

namespace {

// The table's record whose id equals id, searched from the last record to the first.
template <class T>
const T* FindById(const KelClientDB<T>& table, int32_t id) {
  for (int32_t i = table.GetNumRecords() - 1; i >= 0; --i) {
    const T* record = table.GetRecordByIndex(i);
    if (record && record->GetID() == id) return record;
  }
  return nullptr;
}

}  // namespace

const SpellEffectNamesRec* TooltipFindSpellEffectName(int32_t id) { return FindById(g_spellEffectNamesDB, id); }

const SpellAuraNamesRec* TooltipFindSpellAuraName(int32_t id) { return FindById(g_spellAuraNamesDB, id); }
