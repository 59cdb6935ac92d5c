// The text unit of quest, gossip, item, chat and spell texts: the dollar tokens
// naming a subject character ($N, $C, $R, $G...:...;, $B), the dollar tokens of spell
// descriptions (numbers from a Spell row), the outgoing chat's target tokens (%t) and
// drunk speech. Each parser writes into the caller's buffer, always terminated and
// below its size (a size of 0 writes nothing), and returns whether every token was
// known; an unknown token is copied as plain text. The parsers share one scan cursor
// (nested parses go through ParseQuestText's restore flag). Main thread only.
#pragma once

#include <cstdint>

struct SpellRec;

// The subject's tokens: the object when it is in view, else its name record (looked up
// without a query); with neither, every token is unknown. restoreCursor: a nested
// parse leaves the outer scan where it was. text and buf must not be null.
bool ParseQuestText(const char* text, char* buf, uint32_t size, uint64_t subject, bool restoreCursor);
// A spell's description (auraText: its aura text when not empty) with its numbers
// for the active player or, with pet, its pet; casterLevel 0 takes the caster's skill
// level; count multiplies effect points; aura goes to the duration and points
// computations. spell and buf must not be null.
bool ParseSpellDescription(const SpellRec* spell, char* buf, uint32_t size, bool pet, int32_t casterLevel,
                           bool auraText, uint32_t count, bool aura);
// %t, %T, %n and %N: the current target's name, or TARGET_TOKEN_NOT_FOUND. False
// (and nothing written) for a null text.
bool ParseChatTargetTokens(const char* text, char* buf, uint32_t size);
// Drunk speech at strength 0..1: an s may become "sh", colour escapes stay, and a
// " ...hic!" may follow. 0 for a null text, else 1.
int32_t SlurDrunkText(const char* text, char* buf, uint32_t size, float strength);

// The shared random numbers of the slur and the gossip's text choice: the engine's
// generator, or a test's source (null restores the engine's).
void QuestTextSetRandomSource(uint32_t (*next)());
// A float in [1, 2) from the low 23 bits of the next number.
float QuestTextRandomOneToTwo();
