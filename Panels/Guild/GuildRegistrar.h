// The guild registrar's window: the vendor and the charter it sells, bought under
// a checked guild name; turning a signed charter in; the tabard designer asked for.
//
// Main thread only.
#pragma once

#include <cstdint>

struct PETITIONCHARTER;

// Begins the interaction with the vendor, keeps both and fires GUILD_REGISTRAR_SHOW.
void GuildRegistrarShow(uint64_t vendor, const PETITIONCHARTER& charter);
// Fires GUILD_REGISTRAR_CLOSED and ends the interaction when a vendor is kept.
void GuildRegistrarClose();
uint64_t GuildRegistrarGetVendor();
const PETITIONCHARTER& GuildRegistrarGetCharter();
// Forgets the offer.
void GuildRegistrarEnterWorld();
// Closes the window.
void GuildRegistrarLeaveWorld();
void GuildRegistrarRegisterScriptFunctions();
void GuildRegistrarUnregisterScriptFunctions();
