// The game UI's network: the client services. Its own object, so a test's double
// can take its place at link time.
#include "ClientServices/ClientServices.h"
#include "GameUIServices.h"

int32_t GameUISend(CDataStore* msg) { return ClientServices_SendMessage(msg); }

void GameUISetMessageHandler(NETMESSAGE msgId, MESSAGE_HANDLER handler, void* param) {
  ClientServices_SetMessageHandler(msgId, handler, param);
}

void GameUIClearMessageHandler(NETMESSAGE msgId) { ClientServices_ClearMessageHandler(msgId); }
