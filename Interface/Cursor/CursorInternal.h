// What the cursor's tests see of its inside.
#pragma once

#include "Cursor/Cursor.h"

// The interface sound a change of what the cursor holds plays (null: none). Only
// changes to or from holding another icon sound.
const char* CursorGrabSound(CURSORGRAB from, CURSORGRAB to);
