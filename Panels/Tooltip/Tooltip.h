// The game tooltip (frame type "GameTooltip"): a column of lines, each with a left
// and a right text, found by name in the tooltip's layout after its XML loads
// ("<name>TextLeft<n>", "<name>TextRight<n>", "<name>StatusBar"). It sizes itself to
// its lines, anchors itself to an owner frame or follows the cursor, fades out, and
// keeps the identity of what it shows so a record or field callback can rebuild it.
//
// The content builders (items, units, objects, corpses, macros, spells, auras,
// talents) write through the line interface; the script methods drive it from
// scripts. Texts are the interface's global strings, used as formats only through
// the checked formatting of the game UI.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "CSimpleFrame.h"
#include "Quorrel/CImVector.h"

class CGUnit_C;
class CSimpleFontString;
class CSimpleStatusBar;
struct SpellAuraNamesRec;
struct SpellEffectNamesRec;
struct SpellRec;
struct SpellItemEnchantmentRec;
struct TalentRec;

// Where SetOwner places the tooltip against its owner.
enum TOOLTIP_ANCHOR : int32_t {
  ANCHOR_LEFT = 0,
  ANCHOR_RIGHT = 1,
  ANCHOR_BOTTOMLEFT = 2,
  ANCHOR_BOTTOMRIGHT = 3,
  ANCHOR_CURSOR = 4,
  ANCHOR_NONE = 5,
  ANCHOR_PRESERVE = 6,
  NUM_TOOLTIP_ANCHORS = 7
};

// Enchantment slots of an item.
constexpr uint32_t TOOLTIP_ITEM_ENCHANT_SLOTS = 7;

// Colours shared by the tooltip and its builders (alpha 255).
extern const CImVector TOOLTIP_COLOR_NORMAL;
extern const CImVector TOOLTIP_COLOR_WHITE;
extern const CImVector TOOLTIP_COLOR_RED;
extern const CImVector TOOLTIP_COLOR_GREY;
extern const CImVector TOOLTIP_COLOR_GREEN;
extern const CImVector TOOLTIP_COLOR_PURE_RED;
extern const CImVector TOOLTIP_COLOR_DARK_BLUE;
// The skill difficulty colours, easiest first: grey, green, yellow, orange, red.
enum : uint32_t {
  TOOLTIP_SKILL_GREY,
  TOOLTIP_SKILL_GREEN,
  TOOLTIP_SKILL_YELLOW,
  TOOLTIP_SKILL_ORANGE,
  TOOLTIP_SKILL_RED,
  NUM_TOOLTIP_SKILL_COLORS
};
extern const CImVector s_skillDifficultyColors[NUM_TOOLTIP_SKILL_COLORS];
// Item quality colours, qualities 0..6.
constexpr uint32_t NUM_ITEM_QUALITIES = 7;
extern const CImVector s_itemQualityColors[NUM_ITEM_QUALITIES];

class CGTooltip : public CSimpleFrame {
public:
  static const FrameScript_Class s_class;

  explicit CGTooltip(CSimpleFrame* parent);
  // Drops the owner (and with it the unit watch and the pending item callback).
  ~CGTooltip() override;
  // The factory the interface loader calls for the tag.
  static CSimpleFrame* Create(CSimpleFrame* parent);

  const FrameScript_Class* GetScriptClass() const override { return &s_class; }
  // The tooltip's methods first, then the frame's.
  int FindScriptMethod(lua_State* L, const char* name) override;
  // Finds the line font strings and the status bar by name.
  void PostLoadXML(const XMLNode* node, CStatus* status) override;
  // Cursor following and the fade-out.
  void RunOnUpdate(float elapsed) override;
  // Drops the owner first.
  bool Hide() override;
  // Refuses (hides, clears the shown flag, returns false) when unowned or empty;
  // otherwise opaque, no fade, sized, then shown.
  bool Show() override;

  // ---- Lines. None resizes but AppendText: callers end with CalculateSize or Show.
  // Empties every used line; always resets the money width and fires CLEAR_TOOLTIP.
  void ClearLines();
  // Adds one line (texts may be null; colours must be given). A non-empty right text
  // forces wrap off; a full tooltip or two empty texts add nothing.
  void AddLine(const char* leftText, const char* rightText, const CImVector* leftColor, const CImVector* rightColor,
               bool wrap);
  void AddDefaultLine(const char* leftText, const char* rightText, bool wrap);
  void AddColoredLine(const char* text, const CImVector* color, bool wrap);
  // Extends the FIRST line's left text (at most 255 characters), then sizes.
  void AppendText(const char* text);
  // Sizes the tooltip to its lines, keeps it on the screen, re-lays it out.
  void CalculateSize();
  // Moves a tooltip that reaches past an edge of the screen back onto it.
  void KeepOnScreen();
  // Owner and anchor (owner may be null; anchor 0..6, else fatal); offset in layout
  // units. An owner clears the lines; every call cancels the item callback and the
  // unit watch and makes the tooltip opaque.
  void SetOwner(CLayoutFrame* owner, TOOLTIP_ANCHOR anchor, float offset);
  // A cursor-anchored tooltip hides at once; others fade over two seconds.
  void FadeOut();
  // A fade-out under way, kept across a rebuild from a record that arrived late: the
  // pointer has left what the tooltip shows, and the new lines must not hold it up.
  struct FadeState {
    uint32_t fading;
    float left;
  };
  FadeState SaveFade() const { return {m_fading, m_fadeLeft}; }
  void RestoreFade(const FadeState& state);
  // Extra width, in layout units.
  void SetPadding(float padding) { m_padding = padding; }
  // The anchor named by a script string (any case); unknown or null: ANCHOR_LEFT.
  static TOOLTIP_ANCHOR AnchorFromString(const char* name);
  // The item details cleared: no enchantments, cooldown, creators, property, flags;
  // charges -1.
  void ClearItemDetails();

  // ---- Content builders. Each clears what it replaces, adds its lines and shows the
  // tooltip (shown flag and Show) unless said otherwise.
  // Items. True when a remaining time is shown (the caller refreshes); false also
  // when the record is not cached yet (a callback rebuilds it).
  bool BuildItem(int32_t itemId, uint64_t requesterGUID, uint64_t itemGUID, bool nameOnly, bool companion,
                 bool useDetails, bool append);
  // Units: 0 always. A zero GUID (or no unit) drops the unit shown and its health watch.
  int32_t BuildUnit(uint64_t guid);
  void BuildObject(uint64_t guid);
  void BuildCorpse(uint64_t guid);
  void BuildMacro(uint32_t macroId);
  // Spells: true when a time or a changing percentage is shown. talent may be null.
  bool BuildSpell(int32_t spellId, bool showRank, uint32_t cooldownLeftMs, bool pet, const TalentRec* talent);
  // An aura on a unit; the caller shows the tooltip.
  void BuildAura(int32_t spellId, uint32_t casterLevel, uint32_t applications, uint32_t activeEffectsMask);
  void BuildTalent(const TalentRec* talent);
  // True when every prerequisite and the tier's points are met.
  bool AddTalentRequirements(const TalentRec* talent);

  // ---- Script methods (the 36-row table), registered with the game's script functions.
  static void RegisterScriptMethods();
  static void UnregisterScriptMethods();

  CLayoutFrame* m_owner = nullptr;
  int32_t m_anchor = ANCHOR_LEFT;
  uint32_t m_numLines = 0;
  uint32_t m_maxLines = 0;
  TSFixedArray<CSimpleFontString*> m_leftStrings;
  TSFixedArray<CSimpleFontString*> m_rightStrings;
  TSFixedArray<int32_t> m_wrapLines;
  CSimpleStatusBar* m_statusBar = nullptr;
  uint64_t m_unitGUID = 0;
  uint64_t m_objectGUID = 0;
  uint64_t m_debugGUID = 0;
  uint64_t m_itemGUID = 0;
  uint64_t m_corpseGUID = 0;
  int32_t m_itemId = 0;
  uint32_t m_fading = 0;
  float m_fadeLeft = 0.0f;
  float m_padding = 0.0f;
  // Least content width in pixels of a 1,024-wide reference screen.
  float m_moneyWidth = 0.0f;
  // Item details: an item with no object in the world.
  int32_t m_itemEnchants[TOOLTIP_ITEM_ENCHANT_SLOTS] = {};
  int32_t m_itemCooldown = 0;
  int32_t m_itemProposedEnchant = 0;
  uint64_t m_itemCreatorGUID = 0;
  uint64_t m_itemGiftCreatorGUID = 0;
  int32_t m_itemPropertySeed = 0;
  int32_t m_itemRandomProperty = 0;
  int32_t m_itemCharges = -1;
  int32_t m_itemFlags = 0;
  uint32_t m_useItemDetails = 0;

private:
  // Cancels the item-record callback of m_itemId registered for this tooltip.
  void CancelItemCallback();
};

// ---- Colours and text lookups
// The difficulty colour of a skill against a requirement.
const CImVector* TooltipGetSkillDifficultyColor(int32_t required, int32_t skill);
// Variant keys: 0 "<key>_GEN", 1 "<key>", 2 "<key>_VERBOSE" (at most 63 characters).
enum : uint32_t { TOOLTIP_VARIANT_GEN = 0, TOOLTIP_VARIANT_PLAIN = 1, TOOLTIP_VARIANT_VERBOSE = 2 };
// text (when given) = the variant key's text (count for plurals), or the key itself
// when that text is empty; negText (when given) = the text of the key + "_NEG", or "".
void TooltipGetGlobalText(uint32_t variant, const char* key, int32_t count, char* text, uint32_t textSize,
                          char* negText, uint32_t negTextSize);
void TooltipGetGlobalTextSimple(uint32_t variant, const char* key, char* text, uint32_t textSize);
// The SpellEffectNames / SpellAuraNames record with that id, or null.
const SpellEffectNamesRec* TooltipFindSpellEffectName(int32_t id);
const SpellAuraNamesRec* TooltipFindSpellAuraName(int32_t id);
// Writes the owner title of a charmed, summoned or created unit ("UNITNAME_TITLE_*"
// with the owner's name); leaves buffer untouched when it has none or the owner is
// not in sight. Nothing for a null unit or buffer.
void TooltipFormatUnitTitle(const CGUnit_C* unit, char* buffer, uint32_t size);
// The owner title of the unit with that GUID into out; false for none (no unit, no
// title, no room).
bool TooltipUnitOwnerText(uint64_t guid, char* out, uint32_t chars);

// ---- Item text helpers (the item builder's module)
// "|cff..." of a quality; "" above 6.
const char* GetItemQualityColorCode(uint32_t quality);
// An item hyperlink; the text lives in one module buffer the next call overwrites.
const char* BuildItemLink(int32_t itemId, uint32_t quality, int32_t enchantId, int32_t randomProperty,
                          int32_t propertySeed, const char* name);

// ---- Sentences of the spell builder's module (empty when there is none)
void TooltipDescribeSpellEffect(char* text, uint32_t size, const SpellRec* spell, uint32_t effectIndex,
                                uint32_t castingLevel, bool pet, uint32_t variant);
void TooltipDescribeSpellAura(char* text, uint32_t size, const SpellRec* spell, uint32_t effectIndex,
                              uint32_t castingLevel, bool pet, uint32_t variant);
void TooltipDescribeEnchantmentEffect(char* text, uint32_t size, const SpellItemEnchantmentRec* enchantment,
                                      uint32_t effectIndex, uint32_t variant);
void TooltipDescribeSpellTargets(char* text, uint32_t size, const SpellRec* spell, uint32_t effectIndex);

// ---- Record and field callbacks the builders register
// Health watch of m_unitGUID; param is the tooltip's status bar. Returns 1.
int32_t TooltipHealthChanged(uint64_t guid, uint32_t offset, uint32_t bytes, const void* oldBytes, void* param);
// Record-cache callbacks (key, requester GUID, user data, found).
int32_t TooltipObjectRecordArrived(uint32_t key, const uint64_t* guid, uintptr_t tooltip, int32_t found);
int32_t TooltipItemRecordArrived(uint32_t key, const uint64_t* guid, uintptr_t tooltip, int32_t found);
int32_t TooltipGameTooltipItemArrived(uint32_t key, const uint64_t* guid, uintptr_t itemGUID, int32_t found);
int32_t TooltipSpellItemArrived(uint32_t key, const uint64_t* guid, uintptr_t spellId, int32_t found);
int32_t TooltipCorpseNameArrived(uint32_t key, const uint64_t* guid, uintptr_t corpseGUID, int32_t found);

// The pseudo-GUID that asks for a record on behalf of a spell: low word the spell id,
// high word that of its sign extension with bits 28, 29 and 31 set.
inline uint64_t TooltipSpellPseudoGUID(int32_t spellId) {
  uint64_t extended = uint64_t(int64_t(spellId));
  return (extended & 0xFFFFFFFF00000000ull) | (uint64_t(0xB0000000u) << 32) | uint32_t(spellId);
}

// The interface's "GameTooltip" frame, or null (while no interface is loaded, or
// when it is not a game tooltip).
CGTooltip* TooltipGetGameTooltip();
// Whether the tooltip still exists: record callbacks carry a tooltip pointer and may
// arrive after the interface that held it was unloaded.
bool TooltipIsLive(const CGTooltip* tooltip);
