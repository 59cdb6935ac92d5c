#include "Os/OsInput.h"

// This platform has no input methods and no joystick support; the callers test
// these answers and keep both features off.

int32_t OsImeGetCompositionString(char* buffer, uint32_t size) { return 0; }

int32_t OsImeGetResultString(char* buffer, uint32_t size) { return 0; }

int32_t OsImeIsActive() { return 0; }

int32_t OsImeGetCandidateList(char* buffer, uint32_t size) { return 0; }

int32_t OsImeGetCursorPosition() { return 0; }

void OsImeCancelComposition() {}

void OsImeEnable(int32_t enable) {}

int32_t OsImeGetCompositionInfo(int32_t* clauseStart, int32_t* clauseEnd, int32_t* cursor) { return 0; }

int32_t OsImeGetCandidates(uint32_t index, uint32_t* first, uint32_t* pageSize, uint32_t* count, uint32_t* selection,
                           OsIMECandidate* candidates, uint32_t capacity) {
  return 0;
}

int32_t OsJoystickOpen() { return -1; }

void OsJoystickClose(int32_t joystick) {}

uint32_t OsJoystickGetButtons(int32_t joystick) { return 0; }

int32_t OsJoystickGetAxis(int32_t joystick, int32_t axis) { return 0; }
