// Steps put in front of Xlib's conversion of the events it reads from the X server,
// for the window SDL opened. Main thread only.
#pragma once

#include <X11/Xlibint.h>

typedef Bool (*WIRETOEVENTPROC)(Display*, XEvent*, xEvent*);

// Calls install with the display under SDL's window, locked as SDL locks it.
// Nothing happens when SDL's window is not on an X display.
void OsInputWithXDisplay(void (*install)(Display* display));

// Puts hook in front of the conversion of events of type; the step it replaced goes
// to *next, which the hook calls first. A second call finds the hook in place: it
// does not become its own next step.
void OsInputHookWireToEvent(Display* display, int type, WIRETOEVENTPROC hook, WIRETOEVENTPROC* next);
