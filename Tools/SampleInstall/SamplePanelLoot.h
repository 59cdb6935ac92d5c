// The sample's loot window and buffs beside the player services' boar (the test
// server's test_world_loot_buffs.py and the screen and loopback tests read these):
// a bind-on-pickup ring in the boar's loot after the tusk, with the tusk's icon, and
// an aura of the bolt on the player at the login with the seconds it lasts.
#pragma once

#define SAMPLE_RING_LOOT_SLOT 1u
#define SAMPLE_RING_ENTRY 3012u
#define SAMPLE_RING_NAME "Sample Ring"
// Inventory type 11 (a finger), quality 2.
#define SAMPLE_RING_INVENTORY_TYPE 11u
#define SAMPLE_RING_QUALITY 2u
// A helpful aura slot, in use (0x8) and cancellable (0x1).
#define SAMPLE_BUFF_AURA_SLOT 3u
#define SAMPLE_BUFF_AURA_FLAGS 0x9u
#define SAMPLE_BUFF_AURA_SECONDS 600u
