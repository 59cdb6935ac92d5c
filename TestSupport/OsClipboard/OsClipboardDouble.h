// A link-time double of the system's clipboard (OsClipboard.h): a test linking
// OsClipboardDouble has the clipboard's calls go to the functions it sets (the
// linker wraps them). A null entry, and every entry while none are set, is the
// system's. get never answers null; its text is released by free.
#pragma once

struct OSCLIPBOARDDOUBLE {
  bool (*set)(const char* text);
  char* (*get)();
  void (*free)(char* text);
};
// Copies the table; null puts the system's clipboard back.
void OsClipboardDoubleSet(const OSCLIPBOARDDOUBLE* clipboard);
