// Tutorials: numbered hints (0-based in code and on the wire, 1-based for
// scripts and the TUTORIAL_TRIGGER event). The module remembers which were
// triggered and which the player has seen, fires TUTORIAL_TRIGGER the first time
// one is triggered, and reports seen tutorials to the world server, which sends
// the whole seen set in SMSG_TUTORIAL_FLAGS. Until that message arrives there are
// no bits, and every number is ignored. Main thread only.
#pragma once

#include <cstdint>

#include "Net/NetClient.h"

class CDataStore;

void TutorialsInitialize();
void TutorialsShutdown();
// A number at or beyond the known bits is ignored.
void TriggerTutorial(uint32_t tutorial);
void TutorialFlagAndSend(uint32_t tutorial);
void TutorialSendClear();
void TutorialSendReset();
// SMSG_TUTORIAL_FLAGS. A body that is empty or not whole 32-bit words is dropped
// with a log line, keeping the bits as they were. Returns 1.
int32_t TutorialOnTutorialFlags(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
void TutorialsRegisterScriptFunctions();
void TutorialsUnregisterScriptFunctions();

// For tests: the bit counts and bits of the two sets, and back to no bits.
uint32_t TutorialsNumBits();
bool TutorialIsTriggered(uint32_t tutorial);
bool TutorialIsFlagged(uint32_t tutorial);
void TutorialsForget();
