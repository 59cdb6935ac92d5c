#include "PartyPanelInstall.h"

void PartyPanelInstall() {
  // ---- The party frame
}

void PartyPanelRemove() {
  // ---- The party frame
}
