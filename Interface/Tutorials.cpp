/*
 * Keeps two bit sets, one bit per tutorial, and changes them from game calls, script calls and the
 * server's flags message. Triggering sets a bit and signals scripts; flagging sets the bit in both
 * sets and tells the server. Clear and reset change the local bits at once and then send an
 * opcode, without waiting for an answer.
 */
#include "Tutorials.h"

#include "Base/CDataStore.h"
#include "BitField.h"
#include "ConsoleOutput.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "GameUIServices.h"
#include "ScriptEvents.h"

namespace {

// Both sets are sized together, and a flagged tutorial is also marked triggered, so a hint the
// player has seen does not fire again.
BitField s_tutorialsTriggered;
BitField s_tutorialsFlagged;

void SendEmpty(NETMESSAGE opcode) {
  CDataStore msg;
  msg.Put32(uint32_t(opcode));
  msg.Finalize();
  GameUISend(&msg);
}

int Script_FlagTutorial(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScript_RaiseError("Usage: FlagTutorial(\"tutorial\")");
  // The range is tested on the double, before the cast, because converting a negative or too large
  // value to unsigned is undefined in C++. A NaN fails both comparisons and is ignored as well.
  double number = FrameScriptApi_ToNumber(L, 1);
  // Truncated towards zero; 1..32 name tutorials 0..31, anything else is ignored.
  if (number >= 1.0 && number < 33.0) TutorialFlagAndSend(uint32_t(number) - 1);
  return 0;
}

int Script_ClearTutorials(lua_State*) {
  TutorialSendClear();
  return 0;
}

int Script_ResetTutorials(lua_State*) {
  TutorialSendReset();
  return 0;
}

const FrameScript_Method s_functions[] = {
    {"FlagTutorial", Script_FlagTutorial},
    {"ClearTutorials", Script_ClearTutorials},
    {"ResetTutorials", Script_ResetTutorials},
};

}  // namespace

void TutorialsInitialize() {
  s_tutorialsTriggered.Fill(0);
  s_tutorialsFlagged.Fill(0);
  GameUISetMessageHandler(SMSG_TUTORIAL_FLAGS, TutorialOnTutorialFlags, nullptr);
}

void TutorialsShutdown() { GameUIClearMessageHandler(SMSG_TUTORIAL_FLAGS); }

void TriggerTutorial(uint32_t tutorial) {
  if (tutorial >= s_tutorialsTriggered.m_numBits || s_tutorialsTriggered.IsSet(tutorial)) return;
  // Set before the event goes out, so a nested trigger of the same tutorial from a handler returns
  // early.
  s_tutorialsTriggered.Set(tutorial);
  FrameScript_SignalEventArgs(EVENT_TUTORIAL_TRIGGER, "%d", int32_t(tutorial + 1));
}

void TutorialFlagAndSend(uint32_t tutorial) {
  if (tutorial >= s_tutorialsTriggered.m_numBits || tutorial >= s_tutorialsFlagged.m_numBits) return;
  if (s_tutorialsFlagged.IsSet(tutorial)) return;
  s_tutorialsTriggered.Set(tutorial);
  s_tutorialsFlagged.Set(tutorial);
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_TUTORIAL_FLAG)).Put32(tutorial);
  msg.Finalize();
  GameUISend(&msg);
}

// Clearing means every known tutorial counts as seen: all bits become 1, and neither a trigger nor
// a flag does anything until a reset or a new flags message.
void TutorialSendClear() {
  s_tutorialsTriggered.Fill(~0u);
  s_tutorialsFlagged.Fill(~0u);
  SendEmpty(CMSG_TUTORIAL_CLEAR);
}

void TutorialSendReset() {
  s_tutorialsTriggered.Fill(0);
  s_tutorialsFlagged.Fill(0);
  SendEmpty(CMSG_TUTORIAL_RESET);
}

int32_t TutorialOnTutorialFlags(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg) {
  // A read position past the end counts as zero bytes left instead of wrapping to a huge length.
  uint32_t length = msg->m_read <= msg->m_size ? msg->m_size - msg->m_read : 0;
  if (length == 0 || length % 4) {
    ConsoleWriteFormat("Bad SMSG_TUTORIAL_FLAGS (%u bytes): dropped", length);
    msg->m_read = msg->m_size;
    return 1;
  }
  void* bytes = nullptr;
  msg->GetDataInSitu(bytes, length);
  if (!bytes) return 1;
  // The server sends only the seen set, and it replaces both. A tutorial triggered here but not
  // yet flagged therefore loses its mark and can fire again.
  s_tutorialsTriggered.Assign(bytes, length);
  s_tutorialsFlagged.Assign(bytes, length);
  return 1;
}

void TutorialsRegisterScriptFunctions() {
  for (const FrameScript_Method& f : s_functions) FrameScript_RegisterFunction(f.name, f.method);
}

void TutorialsUnregisterScriptFunctions() {
  for (const FrameScript_Method& f : s_functions) FrameScript_UnregisterFunction(f.name);
}

uint32_t TutorialsNumBits() { return s_tutorialsTriggered.m_numBits; }

bool TutorialIsTriggered(uint32_t tutorial) { return s_tutorialsTriggered.IsSet(tutorial); }

bool TutorialIsFlagged(uint32_t tutorial) { return s_tutorialsFlagged.IsSet(tutorial); }

void TutorialsForget() {
  s_tutorialsTriggered.Assign(nullptr, 0);
  s_tutorialsFlagged.Assign(nullptr, 0);
}
