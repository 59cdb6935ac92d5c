#include "CommercePanelsInstall.h"

#include "MailInfo.h"

void CommercePanelsInstall() {
  // ---- The bags, bank, merchant and trade
  // ---- The mail
  MailInfoInstall(true);
  // ---- The auction house and the item text
}

void CommercePanelsRemove() {
  // ---- The bags, bank, merchant and trade
  // ---- The mail
  MailInfoInstall(false);
  // ---- The auction house and the item text
}
