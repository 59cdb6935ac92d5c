// The guild registrar's offer: the vendor and the charter it sells (its cost is
// the window's price).
//
// Main thread only.
#pragma once

#include <cstdint>

struct PETITIONCHARTER;

// Begins the interaction with the vendor, keeps both and fires GUILD_REGISTRAR_SHOW.
void GuildRegistrarShow(uint64_t vendor, const PETITIONCHARTER& charter);
uint64_t GuildRegistrarGetVendor();
const PETITIONCHARTER& GuildRegistrarGetCharter();
// Forgets the offer.
void GuildRegistrarLeaveWorld();
