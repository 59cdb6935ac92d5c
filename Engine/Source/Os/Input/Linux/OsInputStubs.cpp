#include "Os/OsInput.h"

// This platform has no input methods and no joystick support; the callers test
// these answers and keep both features off.

int32_t OsImeGetCompositionString(char* buffer, uint32_t size) { return 0; }

int32_t OsImeGetResultString(char* buffer, uint32_t size) { return 0; }

int32_t OsImeIsActive() { return 0; }

int32_t OsImeGetCandidateList(char* buffer, uint32_t size) { return 0; }

int32_t OsImeGetCursorPosition() { return 0; }

void OsImeCancelComposition() {}

int32_t OsJoystickOpen() { return -1; }

void OsJoystickClose(int32_t joystick) {}

uint32_t OsJoystickGetButtons(int32_t joystick) { return 0; }

int32_t OsJoystickGetAxis(int32_t joystick, int32_t axis) { return 0; }
