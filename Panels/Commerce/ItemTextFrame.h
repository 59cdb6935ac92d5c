// The reader of books, letters and plaques: the object being read, its chain of pages
// from the page-text cache (or the one text of a letter from the item-text cache),
// paging back and forth, the quest tokens substituted and a written language shown as
// the reader understands it. The window is tied to the object as an NPC window is.
// Main thread only.
#pragma once

#include <cstdint>

// Life-cycle hooks: the page list's storage; leaving the world closes the reader.
void ItemTextFrameInitialize();
void ItemTextFrameShutdown();
void ItemTextFrameEnterWorld();
void ItemTextFrameLeaveWorld();
void ItemTextFrameRegisterScriptFunctions();
void ItemTextFrameUnregisterScriptFunctions();

// Opens the reader on an object once its first text is known (ITEM_TEXT_BEGIN); a
// second use of the open object closes it (ITEM_TEXT_CLOSED, the object stays stored);
// GUID 0 closes it. refresh repeats the opening of the open object (a record arrived).
// An item never read before is asked for first; the server's answer shows its page.
void ItemTextSetObject(uint64_t guid, bool refresh);
// Shows the current page of the open object (ITEM_TEXT_READY); translate reads a
// written language with the player's skill in it, else as unknown. Another GUID does
// nothing.
void ItemTextShowPage(uint64_t guid, bool translate);
// The object being read, 0 while closed.
uint64_t ItemTextFrameGetObject();
// The hub ended the interaction with the object: the reader closes, the object stays.
void ItemTextFrameInteractionEnded();
