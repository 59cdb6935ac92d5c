// The character screen's scene: the selected character's model (made once, with its
// appearance component), its pose and idle animations, its equipment and guild
// tabard, and its pet, attached at the scene model's character and pet points.
// Models come from the objects' model layer; the rows come from the installation and
// the characters from the server, so a missing row skips its part of the display.
#include <algorithm>
#include <cmath>

#include "CharacterComponent.h"
#include "CharacterSelection.h"
#include "DBClient.h"
#include "DBGuildRecord.h"
#include "ObjectClasses.h"
#include "ObjectModel.h"
#include "Os/OsTime.h"
#include "Quorrel/CRandom.h"

namespace {

// The scene's attachment points, and the character's point of the sleep effect.
const uint32_t kCharacterPoint = 0;
const uint32_t kPetPoint = 1;
const uint32_t kSleepPoint = 20;
// The points of the held and worn item models hidden during an idle animation.
const int32_t kItemPoints[3] = {1, 2, 0};

const uint32_t kFidgets[6] = {67, 70, 82, 74, 66, 68};
const uint32_t kStand = 0;
const uint32_t kSleepPose = 14;
const uint32_t kExhaustedPose = 97;
const uint32_t kPoseMode = 4;
const int32_t kFirstFidgetMs = 500;
const int32_t kFidgetPauseMs = 6000;
const uint32_t kFidgetSpreadMs = 3000;
const int32_t kNoFidget = -1;

const uint32_t kPlayerTypeMask = 0x19;
const uint32_t kPetTypeMask = 0x9;
const uint32_t kModelFlags = 0x100800;

const uint32_t kSlotMainHand = 15;
const uint32_t kSlotOffHand = 16;
const uint32_t kSlotRanged = 17;
const uint32_t kSlotTabard = 18;
const uint32_t kInventoryTypeShield = 14;

// An exhaustion id no row has: without rows the character never fidgets.
const int32_t kNoExhaustion = -1;
const int32_t kMaxExhaustionRows = 32;

int32_t s_nextFidgetTick = kNoFidget;
HMODEL s_sleepModel = nullptr;
NQuorrel::CRandom s_random;
int32_t s_maxExhaustionId = kNoExhaustion;
int32_t s_minExhaustionId = kNoExhaustion;
uint32_t (*s_clock)() = nullptr;

int32_t Now() { return int32_t(s_clock ? s_clock() : OsGetTickCount()); }

HMODEL CharacterModel(const CharacterSelectionDisplay* entry) {
  return entry && entry->component ? entry->component->m_desc.hModel : nullptr;
}

bool Rested(const CharacterSelectionDisplay& entry) { return int32_t(entry.info.exhaustion) == s_maxExhaustionId; }
bool Flag2(const CharacterSelectionDisplay& entry) { return (entry.info.flags & 2) != 0; }

void ShowItems(HMODEL model, bool show) {
  for (int32_t point : kItemPoints) CharacterComponentShowAttachedModel(model, point, show);
}

void FindExhaustionIds() {
  float largest = 0.0f;
  float smallest = 1000000.0f;
  for (int32_t index = g_exhaustionDB.GetNumRecords() - 1; index >= 0; --index) {
    // A table longer than the walk allows keeps the ids as they were.
    if (index >= kMaxExhaustionRows) return;
    const ExhaustionRec* row = g_exhaustionDB.GetRecordByIndex(index);
    if (row->m_col2 > largest) {
      largest = row->m_col2;
      s_maxExhaustionId = row->m_ID;
    }
    if (row->m_col2 < smallest) {
      smallest = row->m_col2;
      s_minExhaustionId = row->m_ID;
    }
  }
}

int FidgetEnd(HMODEL, void*) {
  HMODEL model = CharacterModel(CharacterSelection::Entry(CharacterSelection::SelectionIndex()));
  if (!model) return 1;
  ShowItems(model, true);
  ObjectModelSetAnimation(model, kStand, 0);
  s_nextFidgetTick = Now() + kFidgetPauseMs + int32_t(NQuorrel::CRandom::Roll(kFidgetSpreadMs, s_random));
  return 1;
}

void FidgetStep(const CharacterSelectionDisplay& entry, HMODEL model) {
  if (s_nextFidgetTick == kNoFidget || Now() < s_nextFidgetTick || !Rested(entry)) return;
  uint32_t fidget = kFidgets[NQuorrel::CRandom::Roll(6, s_random)];
  if (ObjectModelSetSequence(model, fidget, 0)) {
    s_nextFidgetTick = kNoFidget;
    ShowItems(model, false);
  } else {
    ObjectModelSetAnimation(model, kStand, 0);
    s_nextFidgetTick = Now() + kFidgetPauseMs;
  }
}

void SetTabard(CharacterComponent* component, const int32_t emblem[5]) {
  CharacterComponentSetTabardTextures(component, emblem[0], emblem[1], emblem[2], emblem[3], emblem[4]);
}

// The guild record arrived (or was refused): every shown character of the guild
// takes its tabard. A record still missing is skipped: it came from the server.
int32_t EmblemArrived(uint32_t guildId, const uint64_t*, uintptr_t, int32_t found) {
  if (!guildId || !found) return 1;
  for (uint32_t i = 0; i < CharacterSelection::Count(); ++i) {
    CharacterSelectionDisplay* entry = CharacterSelection::Entry(int32_t(i));
    if (entry->info.guild != guildId || !entry->component) continue;
    int32_t emblem[5];
    if (GuildCacheGetEmblem(entry->info.guid, guildId, nullptr, &emblem[0], &emblem[1], &emblem[2], &emblem[3],
                            &emblem[4]))
      SetTabard(entry->component, emblem);
  }
  return 1;
}

void AskEmblem(const CharacterSelectionDisplay& entry) {
  if (!entry.info.guild) return;
  int32_t emblem[5];
  if (GuildCacheGetEmblem(entry.info.guid, entry.info.guild, EmblemArrived, &emblem[0], &emblem[1], &emblem[2],
                          &emblem[3], &emblem[4]))
    SetTabard(entry.component, emblem);
}

void ApplyItems(CharacterSelectionDisplay* entry, HMODEL model, uint32_t pose) {
  const CHARACTER_INFO& info = entry->info;
  for (uint32_t slot = 0; slot < CHARACTER_SLOTS; ++slot) {
    uint32_t display = info.itemDisplay[slot];
    if (display && slot != kSlotRanged) {
      if (slot == kSlotMainHand || slot == kSlotOffHand) {
        // Weapons are held only standing.
        const ItemDisplayInfoRec* row = pose == kStand ? g_itemDisplayInfoDB.GetRecord(int32_t(display)) : nullptr;
        if (row)
          CharacterComponentAddItemModel(model, row, slot, 0, false, info.inventoryType[slot] == kInventoryTypeShield,
                                         false);
      } else {
        CharacterComponentSetItemDisplay(entry->component, slot, int32_t(display));
      }
    }
    if (slot == kSlotTabard) AskEmblem(*entry);
  }
  entry->itemsDirty = 0;
}

// The character's model and component; false when its race and sex have no model
// (or the appearance tables were never read).
bool CreateCharacter(CharacterSelectionDisplay* entry) {
  const CHARACTER_INFO& info = entry->info;
  const CreatureModelDataRec* record = PlayerGetModelRecord(info.race, info.sex);
  if (!record || !record->m_col2 || !record->m_col2[0] || !CharacterComponentIsInitialized()) return false;
  HMODEL model = ObjectModelCreateForType(record->m_col2, kPlayerTypeMask, kModelFlags);
  if (!model) return false;
  CharacterDesc desc;
  CharacterDescInit(&desc);
  desc.race = info.race;
  desc.sex = info.sex;
  desc.skinColor = info.skin;
  desc.face = info.face;
  desc.hairStyle = info.hairStyle;
  desc.hairColor = info.hairColor;
  desc.facialHairStyle = info.facialHair;
  desc.hModel = model;
  entry->component = CharacterComponentAlloc();
  // A look the tables refuse leaves the model as its file made it.
  CharacterComponentSetup(entry->component, &desc);
  if (Rested(*entry)) {
    for (uint32_t fidget : kFidgets) ObjectModelSetSequenceCallback(model, fidget, FidgetEnd, nullptr);
  } else if (Flag2(*entry) && s_sleepModel) {
    ObjectModelAttach(model, kSleepPoint, s_sleepModel, 1.0f);
    ObjectModelSetAnimation(s_sleepModel, kStand, 0);
  }
  return true;
}

// The pet's scale: its model's and display's, or the family's by level when larger.
// A family whose levels do not span a range has its minimum scale.
float PetScale(const CHARACTER_INFO& info, const CreatureDisplayInfoRec& display,
               const CreatureModelDataRec& modelRow) {
  float scale = modelRow.m_col4 * display.m_col4;
  const CreatureFamilyRec* family = g_creatureFamilyDB.GetRecord(int32_t(info.petFamily));
  if (!family) return scale;
  float minScale = family->m_col1;
  float maxScale = family->m_col3;
  int64_t span = int64_t(family->m_col4) - family->m_col2;
  float familyScale = minScale;
  if (span > 0) {
    int64_t delta = std::min(std::max(int64_t(info.petLevel) - family->m_col2, int64_t(0)), span);
    familyScale = minScale + (maxScale - minScale) * float(delta) / float(span);
  }
  return std::max(scale, familyScale);
}

}  // namespace

void CharacterSelection::StartScene() {
  s_maxExhaustionId = kNoExhaustion;
  s_minExhaustionId = kNoExhaustion;
  FindExhaustionIds();
  s_random.SetSeed(uint32_t(Now()));
  s_nextFidgetTick = kNoFidget;
  if (!s_sleepModel) s_sleepModel = ObjectModelCreate("Spells\\Sleep_State_Head.mdx", nullptr);
}

void CharacterSelection::StopScene() {
  s_nextFidgetTick = kNoFidget;
  if (s_sleepModel) ObjectModelRelease(s_sleepModel);
  s_sleepModel = nullptr;
}

void CharacterSelection::FreeEntry(CharacterSelectionDisplay* entry) {
  if (entry->component) CharacterComponentFree(entry->component);
  entry->component = nullptr;
  if (entry->petModel) ObjectModelRelease(entry->petModel);
  entry->petModel = nullptr;
}

void CharacterSelection::DetachScene() {
  HMODEL scene = SceneModel();
  if (!scene) return;
  ObjectModelDetachAllAt(scene, kCharacterPoint);
  ObjectModelDetachAllAt(scene, kPetPoint);
}

void CharacterSelection::DisplaySelected() {
  CharacterSelectionDisplay* entry = Entry(SelectionIndex());
  if (!entry) return;
  DetachScene();
  if (!entry->component && !CreateCharacter(entry)) return;
  HMODEL model = CharacterModel(entry);
  bool rested = Rested(*entry);
  uint32_t pose = Flag2(*entry) ? (rested ? kStand : kSleepPose)
                                : (int32_t(entry->info.exhaustion) == s_minExhaustionId ? kExhaustedPose : kStand);
  ObjectModelSetAnimation(model, pose, kPoseMode);
  if (rested) s_nextFidgetTick = Now() + kFirstFidgetMs;
  if (entry->itemsDirty) ApplyItems(entry, model, pose);
  ShowItems(model, true);

  const CHARACTER_INFO& info = entry->info;
  const CreatureDisplayInfoRec* display =
      info.petDisplay ? g_creatureDisplayInfoDB.GetRecord(int32_t(info.petDisplay)) : nullptr;
  const CreatureModelDataRec* modelRow = display ? g_creatureModelDataDB.GetRecord(display->m_col1) : nullptr;
  if (display && modelRow) {
    if (entry->petModel) ObjectModelRelease(entry->petModel);
    entry->petModel = nullptr;
    if (modelRow->m_col2 && modelRow->m_col2[0])
      entry->petModel = ObjectModelCreateForType(modelRow->m_col2, kPetTypeMask, kModelFlags);
  }
  HMODEL scene = SceneModel();
  if (!scene) return;
  ObjectModelAttach(scene, kCharacterPoint, model, 1.0f);
  if (!entry->petModel || !display || !modelRow) return;
  // A scale the tables make zero, negative or not a number places no pet.
  float scale = PetScale(info, *display, *modelRow);
  if (!(scale > 0.0f) || !std::isfinite(scale)) return;
  ObjectModelAttach(scene, kPetPoint, entry->petModel, scale);
  ObjectModelSetAnimation(entry->petModel, kStand, kPoseMode);
  CharacterComponentSetModelTexture(entry->petModel, display, modelRow);
}

void CharacterSelection::UpdateScene() {
  CharacterSelectionDisplay* entry = Entry(SelectionIndex());
  if (!entry || !entry->component) return;
  CharacterComponentUpdateTextures(entry->component, true);
  HMODEL model = CharacterModel(entry);
  if (model && (!Flag2(*entry) || Rested(*entry))) FidgetStep(*entry, model);
}

void CharacterSelection::SetClock(uint32_t (*clock)()) { s_clock = clock; }
