// What the spell, aura, talent and service sentence builders share: a spell record's
// words by meaning, localised columns, the interface's texts, checked formatting and
// the record requests a spell tooltip waits for. Not for other folders.
// Main thread only.
#pragma once

#include <cstdint>

struct SpellRec;

namespace tooltipspell {

// Lengths of the texts the builders assemble.
constexpr uint32_t LINE_CHARS = 128;
constexpr uint32_t LIST_CHARS = 512;
constexpr uint32_t DESCRIPTION_CHARS = 1024;
constexpr uint32_t PART_CHARS = 64;
constexpr uint32_t SCHOOL_CHARS = 32;

// The localised column of the client's locale ("" for a missing text).
const char* Localized(const char* const columns[8]);
const char* SpellName(const SpellRec* spell);
const char* SpellRank(const SpellRec* spell);
const char* SpellDescription(const SpellRec* spell);
const char* SpellAuraText(const SpellRec* spell);
// A float stored in a table's 32-bit word.
float WordFloat(int32_t word);

// Per-effect words (effect 0-2).
int32_t EffectKind(const SpellRec* spell, uint32_t effect);
int32_t EffectAura(const SpellRec* spell, uint32_t effect);
int32_t EffectMisc(const SpellRec* spell, uint32_t effect);
int32_t EffectTrigger(const SpellRec* spell, uint32_t effect);

// The interface's own text of a key ("" when it has none).
const char* GlobalText(const char* key);
// The text of a key built by a printf pattern with one integer ("" when none).
const char* GlobalTextOf(const char* pattern, int32_t value);
// Formats text with arguments of the given kinds ('S', 'I', 'F') when its
// conversions take exactly those, else copies it.
void Format(char* out, uint32_t size, const char* text, const char* kinds, ...);
// V: "%d" of the value when min equals max, else "%d-%d".
void ValueText(char* out, uint32_t size, int32_t minimum, int32_t maximum);

// The names of records a spell mentions: null (and one more record waited for) when
// not cached yet; the request's callback rebuilds the spell's tooltip.
const char* ItemName(int32_t itemId);
const char* CreatureName(int32_t creatureId);
const char* GameObjectName(int32_t objectId);

}  // namespace tooltipspell
