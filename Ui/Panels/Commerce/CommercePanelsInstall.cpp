#include "CommercePanelsInstall.h"

void CommercePanelsInstall() {
  // ---- The bags, bank, merchant and trade
  // ---- The mail
  // ---- The auction house and the item text
}

void CommercePanelsRemove() {
  // ---- The bags, bank, merchant and trade
  // ---- The mail
  // ---- The auction house and the item text
}
