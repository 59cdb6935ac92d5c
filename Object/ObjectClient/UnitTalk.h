// The five talk animations of speaking units, chosen from the Emotes table by its
// flags 0x8, 0x10, 0x20, 0x40 and 0x100 once per world entry: 0 an ordinary chat
// line, 1 a question, 2 an exclamation, 3 chat type 4, 4 a laugh. Main thread only.
#pragma once

#include <cstdint>

struct EmotesRec;

#define UNIT_TALK_ANIMS 5u

void UnitTalkAnimsInitialize();
// The record chosen for a talk animation; null when none (or out of range).
const EmotesRec* UnitTalkAnimEmote(uint32_t index);
