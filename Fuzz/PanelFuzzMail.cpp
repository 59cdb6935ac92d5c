// The panels' fuzzer family "mail": the mail list and the mail results through the
// mail module's handlers at an open mailbox; after each message the inbox's script
// functions read and act on what was kept.
#include <cstdint>

#include "FrameScript.h"
#include "MailInfo.h"
#include "Net/Opcodes.h"
#include "PanelFuzzFamily.h"

namespace {

const uint64_t kMailbox = 0xF110001899000101ull;

const char kReads[] =
    "CheckInbox() local n = GetInboxNumItems() GetInboxHeaderInfo(1) GetInboxHeaderInfo(n) GetInboxHeaderInfo(255) "
    "GetInboxText(1) GetInboxText(n) GetInboxItem(1) GetInboxItem(n) InboxItemCanDelete(1) TakeInboxMoney(1) "
    "ReturnInboxItem(n) DeleteInboxItem(1) TakeInboxTextItem(n) TakeInboxItem(1) GetNumStationeries() "
    "GetSendMailItem() GetSendMailPrice()";

void SetUp() {
  static bool s_ready = false;
  if (s_ready) return;
  s_ready = true;
  PanelFuzzStartScripts();
  PanelFuzzRecordHandlers();
  MailInfoInitialize();
  MailInfoRegisterScriptFunctions();
  MailInfoEnterWorld();
  MailShowMailbox(kMailbox);
}

void Run(const uint8_t* data, size_t size) {
  SetUp();
  if (size == 0) return;
  const uint32_t opcode = (data[0] & 1) ? SMSG_SEND_MAIL_RESULT : SMSG_MAIL_LIST_RESULT;
  PanelFuzzDeliver(opcode, data + 1, size - 1);
  // A result may follow a list in the same input.
  if (data[0] & 2)
    PanelFuzzDeliver(opcode == SMSG_MAIL_LIST_RESULT ? SMSG_SEND_MAIL_RESULT : SMSG_MAIL_LIST_RESULT, data + 1,
                     size - 1);
  FrameScript_ExecuteText(kReads, "PanelFuzzMail");
  // Reset: a fresh stay in the world at the open mailbox.
  MailInfoLeaveWorld();
  MailInfoEnterWorld();
  MailShowMailbox(kMailbox);
}

const bool s_registered = PanelFuzzRegister("mail", Run);

}  // namespace
