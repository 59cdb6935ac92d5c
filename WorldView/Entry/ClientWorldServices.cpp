/*
 * Starts and stops the account data and the friend list along with the world, starting neither
 * without a connection. A flag set at the start lets the account data shut down only once per
 * start.
 */
#include "ClientWorldServices.h"

#include "AccountData/AccountData.h"
#include "ClientServices/ClientServices.h"
#include "FriendList/FriendList.h"

namespace {

bool s_accountDataOn = false;

}  // namespace

void ClientAccountDataEnter() {
  if (!ClientServices_GetCurrentConnection()) return;
  AccountDataInitialize();
  s_accountDataOn = true;
}

void ClientAccountDataLeave() {
  if (!s_accountDataOn) return;
  AccountDataShutdown();
  s_accountDataOn = false;
}

void ClientFriendListEnter() {
  if (!ClientServices_GetCurrentConnection()) return;
  FriendListInitialize();
}

void ClientFriendListLeave() { FriendListShutdown(); }
