#include "PlayerMessages.h"

#include "ClientServices/ClientServices.h"

namespace {

struct PLAYERMESSAGE {
  NETMESSAGE msgId;
  MESSAGE_HANDLER handler;
};

// One row per message, in registration order; each helper's handlers come in the
// rows of the module that owns them.
const PLAYERMESSAGE s_messages[] = {
    {SMSG_MOUNTRESULT, nullptr},
};

}  // namespace

void PlayerRegisterMessages() {
  for (const PLAYERMESSAGE& row : s_messages)
    if (row.handler) ClientServices_SetMessageHandler(row.msgId, row.handler, nullptr);
}

void PlayerUnregisterMessages() {
  for (const PLAYERMESSAGE& row : s_messages)
    if (row.handler) ClientServices_ClearMessageHandler(row.msgId);
}

uint32_t PlayerMessageCount() { return uint32_t(sizeof(s_messages) / sizeof(s_messages[0])); }

NETMESSAGE PlayerMessageOpcode(uint32_t index) {
  return index < PlayerMessageCount() ? s_messages[index].msgId : NETMESSAGE(0);
}
