// The mailbox window: the inbox the world server lists (sender, money, cash on
// delivery, one attached item), the requests on a mail (read, take, return,
// delete), and the send form with its stationeries, packages and postage. Opened by
// the use of a mailbox object; a request waits for its answer before the next.
// Main thread only.
#pragma once

#include <cstdint>

// Fills (or with false empties) the module's slots in the game UI. Called once at
// start-up.
void MailInfoInstall(bool installed);

// Life-cycle hooks: the stationery list and the two result handlers live from
// Initialize to Shutdown; EnterWorld empties the state, LeaveWorld clears the form.
void MailInfoInitialize();
void MailInfoShutdown();
void MailInfoEnterWorld();
void MailInfoLeaveWorld();
void MailInfoRegisterScriptFunctions();
void MailInfoUnregisterScriptFunctions();

// The player used a mailbox: the interaction begins, the form is cleared and
// MAIL_SHOW fires. The scripts ask for the inbox themselves.
void MailShowMailbox(uint64_t mailbox);
// Clears the form; unless leavingWorld, an open mailbox fires MAIL_CLOSED, ends its
// interaction and is forgotten.
void MailCloseMailbox(bool leavingWorld);
// The open mailbox (0 for none).
uint64_t MailGetMailbox();

// What the tooltip reads of the window: the item attached to the letter being
// written (0 for none), and the item of an inbox letter (0-based; false when there
// is no such letter or it carries nothing).
struct MAILINBOXITEM {
  int32_t itemId;
  int32_t enchantment;
  int32_t charges;
  int32_t propertySeed;
  int32_t randomProperty;
};
uint64_t MailInboxSendItem();
bool MailInboxLetter(uint32_t index, MAILINBOXITEM* out);
