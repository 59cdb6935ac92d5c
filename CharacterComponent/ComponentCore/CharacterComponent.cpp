// Character descriptions and components: the section lists built from CharSections,
// the facial hair style counts, the free list and the creation screen's counts.
#include "CharacterComponent.h"

#include <cstring>
#include <new>

#include "CharacterComponentInternal.h"
#include "DBClient.h"
#include "SErr.h"
#include "SMem.h"
#include "SStr.h"

namespace {

// (largest race id + 1) x 2 sexes x NUM_COMPONENT_VARIATIONS kinds.
COMPONENTSECTIONLIST* s_sectionLists = nullptr;
int32_t s_sectionRaces = 0;
int32_t* s_characterFacialHairStylesList = nullptr;  // (largest race id + 1) x 2
CharacterComponent* s_freeComponents = nullptr;
char s_nameBuffer[COMPONENT_NAME_CHARS];
char s_textureNameBuffer[COMPONENT_NAME_CHARS];
char s_tableFailure[512];

COMPONENTSECTIONLIST* SectionList(int32_t race, int32_t sex, int32_t kind) {
  if (!s_sectionLists || race < 0 || race >= s_sectionRaces || sex < 0 || sex > 1) return nullptr;
  return &s_sectionLists[(race * 2 + sex) * NUM_COMPONENT_VARIATIONS + kind];
}

int32_t MaxOf(int32_t a, int32_t b) { return a > b ? a : b; }

// A unit's race is one byte of its fields: the lists stop there, whatever ids the
// table holds.
const int32_t kMaxSectionRaces = 256;
// A character's styles and colours are one byte each too: the slots stop there, and a
// record of a larger index has no place, whatever indices the table holds.
const int32_t kMaxSectionSlots = 256;

// The slots for a run of count records whose largest index is largest.
int32_t SlotCount(int32_t largest, int32_t count) {
  return MaxOf(largest < kMaxSectionSlots ? largest : kMaxSectionSlots - 1, count) + 1;
}

// The table and why the lists cannot be built from it, into s_tableFailure; false.
template <class T>
bool TableFailed(const KelClientDB<T>& table, const char* reason) {
  SStrPrintf(s_tableFailure, sizeof(s_tableFailure), "%s: %s%s", T::GetFilename(), reason,
             table.IsLoaded() ? "" : " (the table is empty or could not be read)");
  return false;
}

// Records of the race range and both sexes have a place in the lists; others are skipped.
// CountVariations has checked every record's section kind.
COMPONENTSECTIONLIST* ListOfRecord(const CharSectionsRec& rec) {
  BRASK_VALIDATE(rec.m_col3 >= 0 && rec.m_col3 < NUM_COMPONENT_VARIATIONS, "sectionIndex < NUM_COMPONENT_VARIATIONS");
  return SectionList(rec.m_col1, rec.m_col2, rec.m_col3);
}

// The variation of a record in its list; a negative index has none.
COMPONENTVARIATION* VariationOfRecord(COMPONENTSECTIONLIST* list, const CharSectionsRec& rec) {
  if (!list || rec.m_col4 < 0 || rec.m_col4 >= list->slotCount) return nullptr;
  return &list->variations[rec.m_col4];
}

bool SameList(const CharSectionsRec& a, const CharSectionsRec& b) {
  return a.m_col1 == b.m_col1 && a.m_col2 == b.m_col2 && a.m_col3 == b.m_col3;
}

// First pass: the variations of each run of one race, sex and kind. False (the table's
// failure) for a section kind out of range or runs out of order.
bool CountVariations() {
  const int32_t records = g_charSectionsDB.GetNumRecords();
  for (int32_t start = 0; start < records;) {
    const CharSectionsRec* first = g_charSectionsDB.GetRecordByIndex(start);
    BRASK_VALIDATE(first, "rec");
    int32_t count = 1;
    int32_t largest = MaxOf(first->m_col4, 0);
    int32_t previous = first->m_col4;
    int32_t end = start;
    for (; end < records; ++end) {
      const CharSectionsRec* rec = g_charSectionsDB.GetRecordByIndex(end);
      BRASK_VALIDATE(rec, "rec");
      if (rec->m_col3 < 0 || rec->m_col3 >= NUM_COMPONENT_VARIATIONS)
        return TableFailed(g_charSectionsDB, "a record has a section kind out of range");
      if (!SameList(*first, *rec)) break;
      if (rec->m_col4 != previous) ++count;
      if (previous < 0 || previous >= count)
        return TableFailed(g_charSectionsDB, "the variations of a section are not numbered in order from 0");
      largest = MaxOf(largest, rec->m_col4);
      previous = rec->m_col4;
    }
    if (COMPONENTSECTIONLIST* list = ListOfRecord(*first)) {
      if (list->variations)
        return TableFailed(g_charSectionsDB, "the records are not ordered by race, sex and section");
      list->variationCount = count;
      list->slotCount = SlotCount(largest, count);
      list->variations = static_cast<COMPONENTVARIATION*>(
          SMEM_ALLOC_ZERO(uint32_t(list->slotCount) * uint32_t(sizeof(COMPONENTVARIATION))));
    }
    start = end;
  }
  return true;
}

// Second pass: the colours of each run of one race, sex, kind and variation. False (the
// table's failure) when one variation's records are not together.
bool CountColors() {
  const int32_t records = g_charSectionsDB.GetNumRecords();
  for (int32_t start = 0; start < records;) {
    const CharSectionsRec* first = g_charSectionsDB.GetRecordByIndex(start);
    int32_t count = 0;
    int32_t base = 0;
    int32_t largest = 0;
    int32_t end = start;
    for (; end < records; ++end) {
      const CharSectionsRec* rec = g_charSectionsDB.GetRecordByIndex(end);
      if (!SameList(*first, *rec) || rec->m_col4 != first->m_col4) break;
      ++count;
      if (!(rec->m_col9 & 1)) ++base;
      largest = MaxOf(largest, rec->m_col5);
    }
    COMPONENTSECTIONLIST* list = ListOfRecord(*first);
    if (COMPONENTVARIATION* found = VariationOfRecord(list, *first)) {
      COMPONENTVARIATION& variation = *found;
      if (variation.recordIds) return TableFailed(g_charSectionsDB, "the records of a variation are not together");
      variation.colorCount = count;
      variation.baseCount = base;
      variation.slotCount = SlotCount(largest, count);
      variation.recordIds = static_cast<int32_t*>(SMEM_ALLOC_ZERO(uint32_t(variation.slotCount) * 4u));
    }
    start = end;
  }
  return true;
}

// Third pass: every record at its colour slot; flagged records follow the base ones.
void PlaceRecords() {
  for (int32_t i = 0; i < g_charSectionsDB.GetNumRecords(); ++i) {
    const CharSectionsRec* rec = g_charSectionsDB.GetRecordByIndex(i);
    COMPONENTVARIATION* found = VariationOfRecord(ListOfRecord(*rec), *rec);
    if (!found) continue;
    COMPONENTVARIATION& variation = *found;
    // Wide: a flagged record's colour index from the file may be near the largest.
    int64_t slot = (rec->m_col9 & 1) ? int64_t(variation.baseCount) + rec->m_col5 : rec->m_col5;
    if (slot >= 0 && slot < variation.colorCount) variation.recordIds[slot] = rec->m_ID;
  }
}

void CountFacialHairStyles() {
  s_characterFacialHairStylesList =
      static_cast<int32_t*>(SMEM_ALLOC_ZERO(uint32_t(s_sectionRaces) * 2u * uint32_t(sizeof(int32_t))));
  BRASK_VALIDATE(s_characterFacialHairStylesList, "s_characterFacialHairStylesList");
  for (int32_t i = 0; i < g_characterFacialHairStylesDB.GetNumRecords(); ++i) {
    const CharacterFacialHairStylesRec* rec = g_characterFacialHairStylesDB.GetRecordByIndex(i);
    if (rec->m_col0 < 0 || rec->m_col0 >= s_sectionRaces || rec->m_col1 < 0 || rec->m_col1 > 1) continue;
    ++s_characterFacialHairStylesList[rec->m_col0 * 2 + rec->m_col1];
  }
}

void FreeSectionLists() {
  if (!s_sectionLists) return;
  for (int32_t i = 0; i < s_sectionRaces * 2 * NUM_COMPONENT_VARIATIONS; ++i) {
    COMPONENTSECTIONLIST& list = s_sectionLists[i];
    for (int32_t v = 0; list.variations && v < list.slotCount; ++v)
      if (list.variations[v].recordIds) SMEM_FREE(list.variations[v].recordIds);
    if (list.variations) SMEM_FREE(list.variations);
  }
  SMEM_FREE(s_sectionLists);
  s_sectionLists = nullptr;
}

void ReleaseLayerSet(CharacterLayerSet* set) {
  for (uint32_t layer = 0; layer < NUM_COMPONENT_LAYERS; ++layer) CharacterComponentReleaseLayer(set, layer);
}

}  // namespace

int32_t CharacterComponentInitialize() {
  if (const char* failure = CharacterComponentBuildSections()) ClientDBLoadStop("%s", failure);
  CharacterComponentTexturesInitialize();
  return 1;
}

const char* CharacterComponentBuildSections() {
  if (g_chrRacesDB.GetNumRecords() <= 0) {
    TableFailed(g_chrRacesDB, "the character screens need at least one race");
    return s_tableFailure;
  }
  if (g_charSectionsDB.GetNumRecords() <= 0) {
    TableFailed(g_charSectionsDB, "the character screens need at least one section");
    return s_tableFailure;
  }
  s_sectionRaces = g_chrRacesDB.GetMaxID() + 1;
  if (s_sectionRaces > kMaxSectionRaces) s_sectionRaces = kMaxSectionRaces;
  s_sectionLists = static_cast<COMPONENTSECTIONLIST*>(SMEM_ALLOC_ZERO(
      uint32_t(s_sectionRaces) * 2u * NUM_COMPONENT_VARIATIONS * uint32_t(sizeof(COMPONENTSECTIONLIST))));
  if (!CountVariations() || !CountColors()) {
    FreeSectionLists();
    s_sectionRaces = 0;
    return s_tableFailure;
  }
  PlaceRecords();
  CountFacialHairStyles();
  return nullptr;
}

int32_t CharacterComponentDestroy() {
  while (CharacterComponent* component = s_freeComponents) {
    s_freeComponents = component->m_nextFree;
    SMEM_FREE(component);
  }
  FreeSectionLists();
  CharacterComponentTexturesDestroy();
  if (s_characterFacialHairStylesList) SMEM_FREE(s_characterFacialHairStylesList);
  s_characterFacialHairStylesList = nullptr;
  s_sectionRaces = 0;
  return 1;
}

bool CharacterComponentIsInitialized() { return s_sectionLists != nullptr; }

void CharacterDescInit(CharacterDesc* desc) {
  desc->race = 0;
  desc->sex = 0;
  desc->hairColor = 0;
  desc->skinColor = 0;
  desc->reserved = 0;
  desc->face = 0;
  desc->facialHairStyle = 0;
  desc->hairStyle = 0;
  desc->hModel = nullptr;
  desc->baked = 0;
  desc->bakedTextureName[0] = '\0';
  // Group 7 (ears) shows its second variant by default.
  for (int32_t g = 0; g < NUM_CHARACTER_GEOSET_GROUPS; ++g) desc->geosets[g] = g * 100 + 1;
  desc->geosets[7] = 702;
}

CharacterComponent* CharacterComponentAlloc() {
  CharacterComponent* component = s_freeComponents;
  if (component)
    s_freeComponents = component->m_nextFree;
  else
    component = static_cast<CharacterComponent*>(SMEM_ALLOC(sizeof(CharacterComponent)));
  memset(component, 0, sizeof(*component));
  CharacterDescInit(&component->m_desc);
  component->m_allDirty = 1;
  component->m_variationTexturesDirty = 1;
  component->m_geosetsDirty = 1;
  component->m_dirtySections = COMPONENT_DIRTY_ALL_SECTIONS;
  return component;
}

void CharacterComponentFree(CharacterComponent* component) {
  if (!component) return;
  if (component->m_bodyTexture) HandleRelease(component->m_bodyTexture);
  component->m_bodyTexture = nullptr;
  if (component->m_desc.hModel) HandleRelease(component->m_desc.hModel);
  component->m_desc.hModel = nullptr;
  for (int32_t s = NUM_COMPONENT_SECTIONS - 1; s >= 0; --s) ReleaseLayerSet(&component->m_sectionLayers[s]);
  for (int32_t k = NUM_COMPONENT_VARIATIONS - 1; k >= 0; --k) ReleaseLayerSet(&component->m_variationLayers[k]);
  component->m_nextFree = s_freeComponents;
  s_freeComponents = component;
}

const COMPONENTSECTIONLIST* CharacterComponentGetSectionList(int32_t race, int32_t sex, int32_t kind) {
  if (kind < 0 || kind >= NUM_COMPONENT_VARIATIONS) return nullptr;
  return SectionList(race, sex, kind);
}

bool CharacterComponentIsValidVariation(const CharacterComponent* component, int32_t kind, int32_t variation,
                                        int32_t color) {
  BRASK_VALIDATE(kind >= 0 && kind < NUM_COMPONENT_VARIATIONS, "index >= 0 && index < NUM_COMPONENT_VARIATIONS");
  if (variation < 0 || color < 0) return false;
  const COMPONENTSECTIONLIST* list = SectionList(component->m_desc.race, component->m_desc.sex, kind);
  if (!list || variation >= list->variationCount || variation >= list->slotCount) return false;
  return color < list->variations[variation].colorCount;
}

const CharSectionsRec* CharacterComponentGetSectionRecord(const CharacterComponent* component, int32_t kind,
                                                          int32_t variation, int32_t color) {
  if (!CharacterComponentIsValidVariation(component, kind, variation, color)) return nullptr;
  const COMPONENTSECTIONLIST* list = SectionList(component->m_desc.race, component->m_desc.sex, kind);
  int32_t id = list->variations[variation].recordIds[color];
  // A colour slot no record filled (colour indices with a gap) has nothing to show.
  if (!id) return nullptr;
  const CharSectionsRec* rec = g_charSectionsDB.GetRecord(id);
  BRASK_VALIDATE(rec, "rec");
  return rec;
}

int32_t CharacterComponentNumHairStyles(int32_t race, int32_t sex) {
  const COMPONENTSECTIONLIST* list = SectionList(race, sex, COMPONENT_VARIATION_HAIR);
  return list ? list->variationCount : 0;
}

int32_t CharacterComponentNumHairColors(int32_t race, int32_t sex, int32_t hairStyle) {
  const COMPONENTSECTIONLIST* list = SectionList(race, sex, COMPONENT_VARIATION_HAIR);
  if (!list || hairStyle < 0 || hairStyle >= list->slotCount) return 0;
  return list->variations[hairStyle].colorCount;
}

int32_t CharacterComponentNumSkinColors(int32_t race, int32_t sex) {
  const COMPONENTSECTIONLIST* list = SectionList(race, sex, COMPONENT_VARIATION_SKIN);
  return list && list->variations ? list->variations[0].baseCount : 0;
}

int32_t CharacterComponentNumAllSkinColors(int32_t race, int32_t sex) {
  const COMPONENTSECTIONLIST* list = SectionList(race, sex, COMPONENT_VARIATION_SKIN);
  return list && list->variations ? list->variations[0].colorCount : 0;
}

int32_t CharacterComponentNumFaces(int32_t race, int32_t sex) {
  const COMPONENTSECTIONLIST* list = SectionList(race, sex, COMPONENT_VARIATION_FACE);
  return list ? list->variationCount : 0;
}

int32_t CharacterComponentNumFacialHairStyles(int32_t race, int32_t sex) {
  if (!s_characterFacialHairStylesList || race < 0 || race >= s_sectionRaces || sex < 0 || sex > 1) return 0;
  return s_characterFacialHairStylesList[race * 2 + sex];
}

char* CharacterComponentNameBuffer() { return s_nameBuffer; }
char* CharacterComponentTextureNameBuffer() { return s_textureNameBuffer; }
