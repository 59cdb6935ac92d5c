// What the chat module's units share: the hold switch, the name lookup, the
// message text reader and the text emotes' part of the life cycle.
#pragma once

#include <cstdint>

class CDataStore;

// The most lines (and, apart, text emotes and channel notices) held back at once: a
// server that sends more before the world is entered or a name arrives loses the
// oldest, with a console line.
#define CHAT_MOST_PENDING 256u

bool ChatFrameIsHolding();
// The name cache's name of a GUID, or null (also for GUID 0).
const char* ChatFrameNameOf(uint64_t guid);
// Reads a zero-terminated text into size bytes, cutting a longer one; a missing
// terminator over-reads the message.
void ChatFrameReadCutString(CDataStore* msg, char* out, uint32_t size);
// The chat animation of a SAY, PARTY or YELL line.
void ChatFramePlayAnimation(uint64_t guid, uint32_t type, const char* text);

void ChatTextEmoteNameArrived(uint64_t guid);
void ChatTextEmoteEnterWorld();
void ChatTextEmoteShutdown();
uint32_t ChatTextEmotePendingCount();
