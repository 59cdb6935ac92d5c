// The tooltips of game objects (name, lock and what opens it), corpses (whose
// corpse it is) and action-bar macros (their name).
#include "CBackdropGenerator.h"
#include "CGGameObject_C.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "ObjectFields.h"
#include "SStr.h"
#include "Tooltip.h"
#include "TooltipContentInternal.h"
#include "UIMacros.h"

namespace {

// Fills the tooltip of a game object, a corpse or a macro. Each builder first checks its subject
// and returns with the tooltip untouched if that fails; then it clears the old lines, adds new
// ones and shows the result. Key items and corpse owners are looked up in caches, and a record
// that is not there yet ends the build before the tooltip is shown. For a corpse, the callback at
// the end builds the tooltip again from the GUID.
constexpr uint32_t kGameObjectFlagLocked = 1u << 1;
constexpr uint32_t kGameObjectFlagsWord = OBJECT_FIELD_WORDS + 1u;
constexpr uint32_t kCorpseOwnerWord = OBJECT_FIELD_WORDS;
constexpr int32_t kLockKeyItem = 1;
constexpr int32_t kLockKeySkill = 2;

}  // namespace

void CGTooltip::BuildObject(uint64_t g) {
  if (!TooltipIsA(g, TYPEMASK_GAMEOBJECT)) return;
  const CGGameObject_C* object = static_cast<const CGGameObject_C*>(GameUIObject(g));
  m_objectGUID = g;
  ClearLines();
  if (m_backdrop) m_backdrop->SetBackgroundColor(TOOLTIP_COLOR_DARK_BLUE);
  const char* name = object->GetName();
  if (name) AddColoredLine(name, &TOOLTIP_COLOR_NORMAL, false);
  // The player's opening spell with its skill against the lock's, or a carried key.
  uint32_t spell = 0;
  int32_t skill = 0, required = 0;
  uint64_t keyItem = 0;
  const bool unsatisfied = object->IsLockedForPlayer(&spell, &skill, &required, &keyItem, nullptr);
  // Red means the lock stops the player, and green that no spell is needed or a key is carried.
  // Otherwise the colour grades the player's skill against the required one.
  const CImVector* color = unsatisfied         ? &s_skillDifficultyColors[TOOLTIP_SKILL_RED]
                           : !spell || keyItem ? &s_skillDifficultyColors[TOOLTIP_SKILL_GREEN]
                                               : TooltipGetSkillDifficultyColor(required, skill);
  const bool flaggedLocked = TooltipWord(g, kGameObjectFlagsWord) & kGameObjectFlagLocked;
  if (flaggedLocked) AddColoredLine(TooltipKeyText("LOCKED"), color, false);
  const LockRec* lock = object->GetLockRecord();
  // Only the first entry of the lock record is looked at, here and in the branches below.
  if (lock && object->IsLockActionApplicable(uint32_t(lock->m_col13[0]))) {
    if (lock->m_col1[0] == kLockKeyItem) {
      const ItemStats_C* key = g_itemCache.GetRecord(lock->m_col5[0], &m_objectGUID, TooltipObjectRecordArrived,
                                                     reinterpret_cast<uintptr_t>(this));
      // The callback rebuilds the tooltip when the key's record arrives.
      if (!key) return;
      TooltipAddKeyLine(this, &TOOLTIP_COLOR_WHITE, false, "LOCKED_WITH_ITEM", "S",
                        key->m_name[0] ? key->m_name[0] : "");
    } else if (lock->m_col1[0] == kLockKeySkill && (spell || !flaggedLocked)) {
      // Without an opening spell this is reached only when the LOCKED line was not added, so a
      // flagged object the player has no spell for shows LOCKED alone.
      const LockTypeRec* type = g_lockTypeDB.GetRecord(lock->m_col5[0]);
      const char* typeName = type ? TooltipLocalized(type->m_col1) : TooltipKeyText("UNKNOWN");
      if (spell)
        TooltipAddKeyLine(this, TooltipGetSkillDifficultyColor(required, skill), false, "LOCKED_WITH_SPELL_KNOWN", "S",
                          typeName);
      else
        TooltipAddKeyLine(this, &TOOLTIP_COLOR_PURE_RED, false, "LOCKED_WITH_SPELL", "S", typeName);
    }
  }
  TooltipShowBuilt(this);
}

void CGTooltip::BuildCorpse(uint64_t g) {
  if (!TooltipIsA(g, TYPEMASK_CORPSE)) return;
  ClearLines();
  m_corpseGUID = g;
  // The owner's GUID spans two words, low half first: words 5 and 1 give 0x100000005.
  const uint64_t owner = uint64_t(TooltipWord(g, kCorpseOwnerWord)) | uint64_t(TooltipWord(g, kCorpseOwnerWord + 1))
                                                                          << 32;
  const NameCache* name =
      g_nameCache.GetRecord(owner, &m_corpseGUID, TooltipCorpseNameArrived, uintptr_t(m_corpseGUID));
  // The lines are already cleared here, so an owner without a name leaves the tooltip empty and
  // not shown by this call.
  if (!name || !name->m_name[0]) return;
  char text[256];
  TooltipFormatKey(text, sizeof(text), "CORPSE_TOOLTIP", "S", name->m_name);
  AddColoredLine(text, &TOOLTIP_COLOR_WHITE, false);
  TooltipShowBuilt(this);
}

void CGTooltip::BuildMacro(uint32_t macroId) {
  const MACRONODE* macro = UIMacrosGetById(int32_t(macroId));
  if (!macro) return;
  ClearLines();
  AddColoredLine(macro->m_name, &TOOLTIP_COLOR_WHITE, false);
  TooltipShowBuilt(this);
}

// The request carried the corpse's GUID and not a tooltip, so the game tooltip is rebuilt,
// whichever tooltip asked. The fade state is saved before the rebuild and put back last, so that a
// fade under way carries on.
int32_t TooltipCorpseNameArrived(uint32_t, const uint64_t*, uintptr_t corpseGUID, int32_t found) {
  // A name that arrives after the interface went away has no tooltip to fill.
  CGTooltip* tooltip = TooltipGetGameTooltip();
  if (tooltip && found) {
    const CGTooltip::FadeState fade = tooltip->SaveFade();
    tooltip->BuildCorpse(uint64_t(corpseGUID));
    tooltip->CalculateSize();
    tooltip->RestoreFade(fade);
  }
  return 0;
}
