// Game events delivered to script objects by name, and the interface's localised
// text. The event table belongs to the frame system: resetting the interpreter
// leaves it alone.
#pragma once

#include <cstdint>

// Installs a new table; objects of the old one must have left it ("list.IsEmpty()").
void FrameScript_SetEventNames(const char** names, uint32_t count);
// Fatal for an id out of range or without a name of an installed table; with no
// table installed (no interface loaded) nothing listens and nothing happens.
void FrameScript_SignalEvent(uint32_t id);
void FrameScript_SignalEventArgs(uint32_t id, const char* format, ...);
// The interface's GetText: with count < 0 and sexCode 0 the global `token`;
// otherwise the script function GetText(token, sex or nil, count or nil). Never
// fails: the empty text instead, also with no interpreter.
// A key the interface does not define is also told to the missing-text sink.
const char* FrameScript_GetText(const char* token, int count, unsigned sexCode);
// The global string `token`, or null when the interface defines none (or there is
// no interpreter): for texts that may be a key or shown as they are, and for
// optional keys. Tells no sink.
const char* FrameScript_FindText(const char* token);
// The script function GetPluralIndex(n) - 1, or 0.
int FrameScript_GetPluralIndex(int n);
