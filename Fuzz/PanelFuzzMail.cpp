// The panels' fuzzer family "mail": the mail list and the mail results through the
// mail module's handlers at an open mailbox; after each message the inbox's script
// functions read and act on what was kept.
#include <cstdint>
#include <map>
#include <vector>

#include "Base/CDataStore.h"
#include "FrameScript.h"
#include "GameUIServices.h"
#include "MailInfo.h"
#include "Net/Opcodes.h"
#include "PanelFuzzFamily.h"

namespace {

const uint64_t kMailbox = 0xF110001899000101ull;

std::map<uint32_t, MESSAGE_HANDLER> s_handlers;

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
  static const GAMEUINETHOOKS net = {
      [](CDataStore*) { return int32_t(1); },
      [](NETMESSAGE id, MESSAGE_HANDLER handler, void*) { s_handlers[uint32_t(id)] = handler; },
      [](NETMESSAGE id) { s_handlers.erase(uint32_t(id)); }};
  GameUINetSetHooks(&net);
  MailInfoInitialize();
  MailInfoRegisterScriptFunctions();
  MailInfoEnterWorld();
  MailShowMailbox(kMailbox);
}

CDataStore* Borrow(CDataStore& msg, std::vector<uint8_t>& body) {
  msg.m_data = body.data();
  msg.m_alloc = CDataStore::BORROWED;
  msg.m_size = uint32_t(body.size());
  msg.m_read = 0;
  return &msg;
}

void Run(const uint8_t* data, size_t size) {
  SetUp();
  if (size == 0) return;
  const uint32_t opcode = (data[0] & 1) ? SMSG_SEND_MAIL_RESULT : SMSG_MAIL_LIST_RESULT;
  std::vector<uint8_t> body(data + 1, data + size);
  CDataStore msg;
  auto found = s_handlers.find(opcode);
  if (found != s_handlers.end()) found->second(nullptr, NETMESSAGE(opcode), 0, Borrow(msg, body));
  // A result may follow a list in the same input.
  if (data[0] & 2) {
    std::vector<uint8_t> list(body);
    const uint32_t other = opcode == SMSG_MAIL_LIST_RESULT ? SMSG_SEND_MAIL_RESULT : SMSG_MAIL_LIST_RESULT;
    auto next = s_handlers.find(other);
    if (next != s_handlers.end()) next->second(nullptr, NETMESSAGE(other), 0, Borrow(msg, list));
  }
  FrameScript_ExecuteText(kReads, "PanelFuzzMail");
  // Reset: a fresh stay in the world at the open mailbox.
  MailInfoLeaveWorld();
  MailInfoEnterWorld();
  MailShowMailbox(kMailbox);
}

const bool s_registered = PanelFuzzRegister("mail", Run);

}  // namespace
