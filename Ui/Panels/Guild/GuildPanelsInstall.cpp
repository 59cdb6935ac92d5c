#include "GuildPanelsInstall.h"

void GuildPanelsInstall() {
  // ---- The character window and reputation
  // ---- The guild, petitions, duels and battlefields
}

void GuildPanelsRemove() {
  // ---- The character window and reputation
  // ---- The guild, petitions, duels and battlefields
}
