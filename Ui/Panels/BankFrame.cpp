/*
 * Remembers the open bank's banker and ties the window's events to the NPC interaction.
 */
#include "BankFrame.h"

#include "FrameScriptEvents.h"
#include "NpcInteraction.h"

namespace {

enum : uint32_t { kEventBankFrameOpened = 320, kEventBankFrameClosed = 321 };
const float kBankReachSq = 30.8642f;

uint64_t s_banker;

}  // namespace

void BankFrameSetNpc(uint64_t banker) {
  if (banker) {
    NpcInteractionSet(banker, kBankReachSq);
    // Stored before the event is signalled, so BankFrameGetNpc already names this banker by then.
    s_banker = banker;
    FrameScript_SignalEvent(kEventBankFrameOpened);
    return;
  }
  FrameScript_SignalEvent(kEventBankFrameClosed);
  // Cleared first: the interaction's end closes the banker's window again.
  uint64_t was = s_banker;
  s_banker = 0;
  NpcInteractionEndIfGuid(was);
}

uint64_t BankFrameGetNpc() { return s_banker; }
