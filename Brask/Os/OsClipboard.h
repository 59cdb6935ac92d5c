// Text copy and paste with other X11 programs through the game window.
//
// Copying stores the text in cut buffer 0 and makes the game window the owner of
// the primary selection; requests of other programs are answered from cut
// buffer 0 by an SDL event filter (installed by the first copy; it replaces any
// filter set before). Pasting asks the selection's owner, or reads cut buffer 0
// when the game owns the selection or nobody does. Without an X11 game window
// copying does nothing and pasting gives an empty text. Main thread only.
#pragma once

#include <cstdint>

// How long a paste waits for another program to hand over its selection.
#define OS_CLIPBOARD_PASTE_TIMEOUT_MS 1000u

// Copies text (a zero-terminated byte string). True.
bool OsClipboardSetString(const char* text);
// A new block with the pasted text, never null (empty when nothing could be
// read); free it with OsClipboardFreeString.
char* OsClipboardGetString();
// Frees a text of OsClipboardGetString; null is ignored.
void OsClipboardFreeString(char* text);
// Pastes into buffer (at most size - 1 characters). True.
bool OsClipboardCopyString(char* buffer, uint32_t size);
