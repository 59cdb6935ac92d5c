// The item tooltip, second half: the duration, who may use the item, its spells
// (a recipe with its created item and reagents), the cooldown, and unless name
// only the description, the maker, readable and openable, and the sell price.
#include "CGItem_C.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "ItemUserNames.h"
#include "MerchantFrame.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "QuestTextParser.h"
#include "SStr.h"
#include "ScriptEventIds.h"
#include "Tooltip.h"
#include "TooltipContentInternal.h"
#include "TooltipSpellText.h"

namespace {

// Adds the later lines of an item tooltip in three steps that share one TOOLTIPITEMBUILD:
// requirements, spells and the tail. Values come from the item record, from the live object when
// there is one, or from details stored on the tooltip. Reagent and maker names come from caches,
// and a name that has not arrived leaves its line out of this pass. A recipe opens the item it
// creates through BuildItem, so these steps can run inside one another. The tail ends by showing
// the tooltip, so it has to come after the other two.
constexpr uint32_t kText = 256;
// A spell description expands into this much before it is cut to one line.
constexpr uint32_t kDescription = 1024;
constexpr int32_t kSpellEffectLearnSpell = 36;
constexpr int32_t kSpellEffectCreateItem = 24;
constexpr uint32_t kNumReagents = 8;

uint32_t PlayerWord(uint32_t index) { return TooltipWord(ClntObjMgrGetActivePlayer(), index); }

void AddRacesAndClasses(TOOLTIPITEMBUILD& b) {
  const uint32_t races = item::AllowedRaces(b.record), classes = item::AllowedClasses(b.record);
  // The lowest byte is the race and the next one the class: 0x0401 gives race 1 and class 4.
  const uint32_t bytes0 = PlayerWord(UNIT_FIELD_BYTES_0);
  const int32_t playerRace = int32_t(bytes0 & 0xFF), playerClass = int32_t((bytes0 >> 8) & 0xFF);
  CGTooltip* t = b.tooltip;
  // When this accepts the two masks, one combined line stands in for the separate race and class
  // lines, and the function ends here even if the text came out empty.
  if (ItemUsersSingle(races, classes)) {
    char text[128];
    const bool usable = ItemUsersSingleText(races, classes, playerRace, playerClass, text, sizeof(text));
    if (*text)
      TooltipAddKeyLine(t, usable ? &TOOLTIP_COLOR_WHITE : &TOOLTIP_COLOR_RED, false, "RACE_CLASS_ONLY", "S", text);
    return;
  }
  char list[512];
  ITEMUSERLIST users = ItemUsersRaces(races, playerRace, list, sizeof(list));
  if (users.missing && *list)
    TooltipAddKeyLine(t, users.usable ? &TOOLTIP_COLOR_WHITE : &TOOLTIP_COLOR_RED, false, "ITEM_RACES_ALLOWED", "S",
                      list);
  users = ItemUsersClasses(classes, playerClass, list, sizeof(list));
  if (users.missing && *list)
    TooltipAddKeyLine(t, users.usable ? &TOOLTIP_COLOR_WHITE : &TOOLTIP_COLOR_RED, false, "ITEM_CLASSES_ALLOWED", "S",
                      list);
}

// The reagents of a taught spell, once every record is cached.
void AddReagents(CGTooltip* t, const SpellRec* taught) {
  char list[kText] = "";
  bool missing = false;
  // The cache request takes a GUID, and a reagent in a list has no object, so one made from the
  // taught spell's ID serves all the slots.
  const uint64_t pseudo = TooltipSpellPseudoGUID(taught->m_ID);
  for (uint32_t k = 0; k < kNumReagents; ++k) {
    const int32_t id = taught->m_col38[k];
    if (id <= 0) continue;
    const ItemStats_C* reagent =
        g_itemCache.GetRecord(id, &pseudo, TooltipItemRecordArrived, reinterpret_cast<uintptr_t>(t));
    // The loop goes on after a miss so that the other reagents are requested in the same pass. The
    // flag then drops the whole line, because a partial list would look complete.
    if (!reagent) {
      missing = true;
      continue;
    }
    char entry[kText];
    const char* name = reagent->m_name[0] ? reagent->m_name[0] : "";
    // A count of 5 gives "Name (5)", while a count of 1 gives the bare name.
    if (taught->m_col46[k] >= 2)
      SStrPrintf(entry, sizeof(entry), "%s (%d)", name, taught->m_col46[k]);
    else
      SStrCopy(entry, name, sizeof(entry));
    if (*list) SStrAppend(list, ", ", sizeof(list));
    SStrAppend(list, entry, sizeof(list));
  }
  if (!*list || missing) return;
  char text[kText], line[kText];
  TooltipFormatKey(text, sizeof(text), "ITEM_REQ_SKILL", "S", list);
  // The newline in front sets the reagents apart from the created item's lines, which were added
  // just before.
  SStrPrintf(line, sizeof(line), "\n%s", text);
  t->AddColoredLine(line, &TOOLTIP_COLOR_WHITE, true);
}

// Names the giver of a wrapped item, or else the creator. The GUID is read from the live object
// first and from the tooltip's stored details second; with neither source, or a GUID of 0, no line
// is added.
void AddMaker(TOOLTIPITEMBUILD& b) {
  CGTooltip* t = b.tooltip;
  if (!b.hasObject && !b.details) return;
  uint64_t maker;
  if (b.wrapped)
    maker = b.hasObject ? TooltipItemGUIDWord(b, ITEM_WORD_GIFTCREATOR) : t->m_itemGiftCreatorGUID;
  else
    maker = b.hasObject ? TooltipItemGUIDWord(b, ITEM_WORD_CREATOR) : t->m_itemCreatorGUID;
  if (!maker) return;
  const NameCache* name =
      g_nameCache.GetRecord(maker, &b.itemGUID, TooltipGameTooltipItemArrived, uintptr_t(t->m_itemGUID));
  if (!name || !name->m_name[0]) return;
  // Wrapped is tested first, so a wrapped item names its giver even when it also carries a text.
  const char* key = b.wrapped                                    ? "ITEM_WRAPPED_BY"
                    : TooltipItemWord(b, ITEM_WORD_ITEM_TEXT_ID) ? "ITEM_WRITTEN_BY"
                                                                 : "ITEM_CREATED_BY";
  TooltipAddKeyLine(t, &TOOLTIP_COLOR_WHITE, false, key, "S", name->m_name);
}

// Needs an item GUID and an open vendor. A price of 0 adds the unsellable line; any other price
// leaves as an event carrying the tooltip's name and the amount, not as a line added here.
void AddSellPrice(TOOLTIPITEMBUILD& b) {
  if (!b.itemGUID || !MerchantFrameGetVendor()) return;
  CGTooltip* t = b.tooltip;
  const int32_t price = item::SellPrice(b.record);
  if (!price) {
    t->AddColoredLine(TooltipKeyText("ITEM_UNSELLABLE"), &TOOLTIP_COLOR_WHITE, false);
    return;
  }
  // The arithmetic is done in double so that a high price times a stack does not wrap a 32-bit
  // integer before the limit below is applied.
  double p = double(price);
  const uint32_t stack = TooltipItemWord(b, ITEM_WORD_STACK_COUNT);
  if (stack > 1) p *= double(stack);
  const int32_t charges = item::SpellCharges(b.record, 0);
  // An item with several charges is priced by the share it has left. With a price of 1000, -5
  // charges in the record and -3 on the object, -3 * 1000 / -5 + 0.5 is 600.5, cut to 600. The two
  // negative signs cancel.
  if (charges < -1)
    p = double(int64_t(double(int32_t(TooltipItemWord(b, ITEM_WORD_SPELL_CHARGES))) * p / charges + 0.5));
  // A price past what the event's number holds shows the largest.
  const int32_t shown = p >= 2147483647.0 ? 2147483647 : p <= -2147483647.0 ? -2147483647 : int32_t(p);
  FrameScript_SignalEventArgs(EVENT_TOOLTIP_ADD_MONEY, "%s%d", t->GetName() ? t->GetName() : "", shown);
}

}  // namespace

// t is in milliseconds. From 60000 up, minutes are rounded up: 60000 shows 1 and 60001 shows 2.
// Below that, seconds are rounded down: 59999 shows 59 and 999 shows 0.
void TooltipAddTimeLine(CGTooltip* tooltip, const char* minutesKey, const char* secondsKey, uint32_t t) {
  if (t >= 60000)
    TooltipAddKeyLine(tooltip, &TOOLTIP_COLOR_WHITE, false, minutesKey, "I", int32_t((t - 1) / 60000 + 1));
  else
    TooltipAddKeyLine(tooltip, &TOOLTIP_COLOR_WHITE, false, secondsKey, "I", int32_t(t / 1000));
}

void TooltipBuildItemRequirements(TOOLTIPITEMBUILD& b) {
  CGTooltip* t = b.tooltip;
  const CGItem_C* item = TooltipItemObject(b);
  // Without a live object the time left counts as 0, which adds no line.
  const uint32_t left = item ? item->GetExpirationRemaining() : 0;
  if (left) {
    TooltipAddTimeLine(t, "ITEM_DURATION_MINUTES", "ITEM_DURATION_SECONDS", left);
    // The cooldown in the tail sets this flag too, so it tells that at least one time line is in
    // the tooltip.
    b.timeShown = true;
  }
  AddRacesAndClasses(b);
  const int32_t level = item::RequiredLevel(b.record);
  if (level > 1) {
    const bool low = int32_t(PlayerWord(UNIT_FIELD_LEVEL)) < level;
    TooltipAddKeyLine(t, low ? &TOOLTIP_COLOR_RED : &TOOLTIP_COLOR_WHITE, false, "ITEM_MIN_LEVEL", "I", level);
  }
  const int32_t skill = item::RequiredSkill(b.record);
  if (skill > 0) {
    const SkillLineRec* row = g_skillLineDB.GetRecord(skill);
    // A skill without a table row still gets its line, under the UNKNOWN text.
    const char* name = row ? TooltipLocalized(row->m_col3) : TooltipKeyText("UNKNOWN");
    const int32_t rank = item::RequiredSkillRank(b.record);
    const CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
    // Without a player object the skill counts as 0, so any rank above 0 shows red. A rank of 0
    // stays white, and its line names the skill without a number.
    const bool low = (player ? player->GetSkillValue(uint32_t(skill)) : 0) < rank;
    const CImVector* color = low ? &TOOLTIP_COLOR_RED : &TOOLTIP_COLOR_WHITE;
    if (rank)
      TooltipAddKeyLine(t, color, false, "ITEM_MIN_SKILL", "SI", name, rank);
    else
      TooltipAddKeyLine(t, color, false, "ITEM_REQ_SKILL", "S", name);
  }
}

void TooltipBuildItemSpells(TOOLTIPITEMBUILD& b) {
  static const char* const kTriggers[] = {"ITEM_SPELL_TRIGGER_ONUSE", "ITEM_SPELL_TRIGGER_ONEQUIP",
                                          "ITEM_SPELL_TRIGGER_ONPROC"};
  CGTooltip* t = b.tooltip;
  for (uint32_t i = 0; i < item::NUM_SPELLS; ++i) {
    const int32_t id = item::SpellId(b.record, i);
    const SpellRec* spell = id > 0 ? g_spellDB.GetRecord(id) : nullptr;
    if (!spell) continue;
    // The stored details win over the live object, and the record's own value is the last resort.
    int32_t charges = b.details     ? t->m_itemCharges
                      : b.hasObject ? int32_t(TooltipItemWord(b, ITEM_WORD_SPELL_CHARGES + i))
                                    : item::SpellCharges(b.record, i);
    // -1 means that no charges line is added. A record value of 0 forces it, whatever the object
    // or the details hold.
    if (!item::SpellCharges(b.record, i)) charges = -1;
    if (!*tooltipspell::SpellDescription(spell)) continue;
    char description[kDescription];
    ParseSpellDescription(spell, description, sizeof(description), false, 0, false, 1, false);
    if (!*description) continue;
    char text[kText];
    const int32_t trigger = item::SpellTrigger(b.record, i);
    // The range check keeps a trigger without a text from reading past kTriggers; such a spell
    // shows its bare description.
    if (trigger >= 0 && trigger < 3)
      SStrPrintf(text, sizeof(text), "%s %s", TooltipKeyText(kTriggers[trigger]), description);
    else
      SStrCopy(text, description, sizeof(text));
    // A recipe is a spell whose first effect teaches another spell, whose own first effect creates
    // an item. m_col101[0] holds the ID of the taught spell, and that spell's m_col95[0] the ID of
    // the created item.
    const SpellRec* taught =
        spell->m_col56[0] == kSpellEffectLearnSpell ? g_spellDB.GetRecord(spell->m_col101[0]) : nullptr;
    const bool recipe = taught && taught->m_col56[0] == kSpellEffectCreateItem;
    t->AddColoredLine(text, recipe ? &TOOLTIP_COLOR_WHITE : &TOOLTIP_COLOR_GREEN, true);
    if (charges != -1) {
      // The sign is dropped for display, so -5 reads as 5 charges.
      TooltipFormatCountKey(text, sizeof(text), "ITEM_SPELL_CHARGES", TooltipAbs(charges));
      t->AddColoredLine(text, &TOOLTIP_COLOR_WHITE, false);
    }
    // The created item's own recipes are not opened: a recipe that makes a recipe
    // (or itself) stops there.
    if (recipe && !b.nested) {
      t->BuildItem(taught->m_col95[0], 0, 0, false, false, false, true);
      AddReagents(t, taught);
    }
  }
}

void TooltipBuildItemTail(TOOLTIPITEMBUILD& b) {
  CGTooltip* t = b.tooltip;
  // The cooldown is known only from the stored details, and its line appears even in a name-only
  // build.
  if (b.details && t->m_itemCooldown > 0) {
    TooltipAddTimeLine(t, "ITEM_COOLDOWN_TIME", "ITEM_COOLDOWN_TIME_SEC", uint32_t(t->m_itemCooldown));
    b.timeShown = true;
  }
  if (!b.nameOnly) {
    const char* description = b.record->m_description;
    if (description && *description) {
      char text[kText];
      SStrPrintf(text, sizeof(text), "\"%s\"", description);
      t->AddColoredLine(text, &TOOLTIP_COLOR_NORMAL, true);
    }
    AddMaker(b);
    if (b.hasObject) {
      if (item::PageText(b.record) || TooltipItemWord(b, ITEM_WORD_ITEM_TEXT_ID))
        t->AddColoredLine(TooltipKeyText("ITEM_READABLE"), &TOOLTIP_COLOR_GREEN, false);
      const uint32_t flags = item::Flags(b.record);
      // An item whose lock ID has no lock record counts as open; for the rest, the flag on the
      // object decides.
      const bool lockOpen = !g_lockDB.GetRecord(item::LockId(b.record)) ||
                            (TooltipItemWord(b, ITEM_WORD_FLAGS) & TOOLTIP_ITEMOBJ_LOCK_OPEN);
      // A wrapped package is openable whatever its lock says, while an openable container also
      // needs the lock open.
      if (((flags & item::FLAG_OPENABLE) && lockOpen) || ((flags & item::FLAG_WRAPPER) && b.wrapped))
        t->AddColoredLine(TooltipKeyText("ITEM_OPENABLE"), &TOOLTIP_COLOR_GREEN, false);
    }
    AddSellPrice(b);
  }
  TooltipShowBuilt(t);
}
