#include "ClientStandIns.h"

#include "SErr.h"
#include "SStr.h"

namespace {

char s_accountName[64];

}  // namespace

void ConsoleInitialize() {}
void ConsoleDestroy() {}

void FrameRegistryDestroy() {}

void ClientServices_SetAccountName(const char* accountName) {
  BRASK_VALIDATE(accountName, "accountName");
  SStrCopy(s_accountName, accountName, sizeof(s_accountName));
}

