// The sample installation's player services: the boar's loot, the merchant beside
// the spawn and its wares, the experience of the kill, the sample spell's periodic
// damage, the enchantment, area trigger and rest-state rows. The client tables
// (SampleServiceTables.cpp), the test server (Tools/TestServer/test_world_services.py,
// through sample_services.py) and the loopback and screen tests share these values;
// keep every value on its #define line.
#pragma once

// In the server's modes services and bad_services the boar has this much health, so
// that one bolt (SampleSpells.h) kills it.
#define SAMPLE_BOAR_HEALTH_SERVICES 15u

// The boar's loot: the corpse's loot (type 2) of 10,203 copper ("1 Gold, 2 Silver,
// 3 Copper") and one tusk in loot slot 0. The server sends it unasked at the boar's
// death and again for CMSG_LOOT of the corpse while anything is left.
#define SAMPLE_LOOT_TYPE_CORPSE 2u
#define SAMPLE_LOOT_MONEY 10203u
#define SAMPLE_LOOT_MONEY_TEXT "1 Gold, 2 Silver, 3 Copper"
#define SAMPLE_LOOT_SLOT_TUSK 0u
#define SAMPLE_LOOT_COUNT_TUSK 1u
// The chat line the looted tusk gives, before the tusk's link.
#define SAMPLE_LOOT_RECEIVE_TEXT "You receive loot: "
// The kill's line in the chat (the rested experience line).
#define SAMPLE_KILL_XP_TEXT "Sample Boar dies, you gain 30 experience. (+15 exp Rested bonus)"

// The tusk: a junk item (class 15, quality 0) that stacks to 20, with its display
// (ItemDisplayInfo row) and icon below Interface\Icons. Taken, it is created in the
// player's first backpack slot with this item GUID.
#define SAMPLE_ITEM_ENTRY_TUSK 3005u
#define SAMPLE_ITEM_DISPLAY_TUSK 105u
#define SAMPLE_ITEM_NAME_TUSK "Sample Tusk"
#define SAMPLE_ITEM_ICON_TUSK "INV_Misc_Tusk_Sample"
#define SAMPLE_ITEM_GUID_TUSK 0x4000000000000E01ull
#define SAMPLE_ITEM_TUSK_BACKPACK_SLOT 25u

// The merchant: a friendly vendor (NPC flags 0x4, the players' faction) on the
// villager's display, 4.5 yards from the spawn at 150 degrees to the left of its
// facing (inside the merchant window's reach, out of the view the screen tests
// look at). CMSG_LIST_INVENTORY of it, or its selection, lists its twelve wares,
// one for each row of the merchant window.
#define SAMPLE_MERCHANT_GUID 0xF130000000000C01ull
#define SAMPLE_MERCHANT_ENTRY 29u
#define SAMPLE_MERCHANT_NAME "Sample Merchant"
#define SAMPLE_MERCHANT_DISPLAY 11u
#define SAMPLE_MERCHANT_FACTION 1u
#define SAMPLE_MERCHANT_NPC_FLAGS 0x4u
#define SAMPLE_MERCHANT_LEVEL 10u
#define SAMPLE_MERCHANT_DISTANCE 4.5f
#define SAMPLE_MERCHANT_BEARING_DEGREES 150.0f
#define SAMPLE_MERCHANT_ROWS 12u

// Its first wares, one vendor slot each (1-3): the apple and the water in stock, the
// candle sold out. Price in copper, number available, items per purchase.
#define SAMPLE_WARE_SLOT_APPLE 1u
#define SAMPLE_WARE_SLOT_WATER 2u
#define SAMPLE_WARE_SLOT_CANDLE 3u
#define SAMPLE_ITEM_ENTRY_APPLE 3006u
#define SAMPLE_ITEM_ENTRY_WATER 3007u
#define SAMPLE_ITEM_ENTRY_CANDLE 3008u
#define SAMPLE_ITEM_DISPLAY_APPLE 106u
#define SAMPLE_ITEM_DISPLAY_WATER 107u
#define SAMPLE_ITEM_DISPLAY_CANDLE 108u
#define SAMPLE_ITEM_NAME_APPLE "Sample Apple"
#define SAMPLE_ITEM_NAME_WATER "Sample Water"
#define SAMPLE_ITEM_NAME_CANDLE "Sample Candle"
#define SAMPLE_ITEM_ICON_APPLE "INV_Misc_Food_Apple_Sample"
#define SAMPLE_ITEM_ICON_WATER "INV_Drink_Water_Sample"
#define SAMPLE_ITEM_ICON_CANDLE "INV_Misc_Candle_Sample"
#define SAMPLE_WARE_PRICE_APPLE 25u
#define SAMPLE_WARE_PRICE_WATER 50u
#define SAMPLE_WARE_PRICE_CANDLE 100u
#define SAMPLE_WARE_AVAILABLE_APPLE 5u
#define SAMPLE_WARE_AVAILABLE_WATER 3u
#define SAMPLE_WARE_AVAILABLE_CANDLE 0u
#define SAMPLE_WARE_PER_PURCHASE 1u
// The rest of the list (vendor slots 4-12): rations, the items from the first entry
// on, named "Sample Ration <slot>" (short enough for the list's name column), on the
// apple's display, in stock.
#define SAMPLE_WARE_SLOT_PROVISION_FIRST 4u
#define SAMPLE_ITEM_ENTRY_PROVISION_FIRST 3030u
#define SAMPLE_ITEM_NAME_PROVISION "Sample Ration"
#define SAMPLE_WARE_PRICE_PROVISION 10u
#define SAMPLE_WARE_AVAILABLE_PROVISION 4u

// The other items the test world gives (the recipes' rings, potion, bar and cloth, the
// mail's stationery, the strongbox's key, the tonic and the loot's ring): each an icon
// of its own, an inventory icon only, as the tusk's.
#define SAMPLE_ITEM_DISPLAY_COPPER_RING 109u
#define SAMPLE_ITEM_DISPLAY_BRASS_RING 110u
#define SAMPLE_ITEM_DISPLAY_POTION 111u
#define SAMPLE_ITEM_DISPLAY_COPPER_BAR 112u
#define SAMPLE_ITEM_DISPLAY_LINEN 113u
#define SAMPLE_ITEM_DISPLAY_STATIONERY 114u
#define SAMPLE_ITEM_DISPLAY_KEY 115u
#define SAMPLE_ITEM_DISPLAY_TONIC 116u
#define SAMPLE_ITEM_DISPLAY_RING 117u
#define SAMPLE_ITEM_ICON_COPPER_RING "INV_Jewelry_Ring_Copper_Sample"
#define SAMPLE_ITEM_ICON_BRASS_RING "INV_Jewelry_Ring_Brass_Sample"
#define SAMPLE_ITEM_ICON_POTION "INV_Potion_Minor_Sample"
#define SAMPLE_ITEM_ICON_COPPER_BAR "INV_Ingot_Copper_Sample"
#define SAMPLE_ITEM_ICON_LINEN "INV_Fabric_Linen_Sample"
#define SAMPLE_ITEM_ICON_STATIONERY "INV_Scroll_Stationery_Sample"
#define SAMPLE_ITEM_ICON_KEY "INV_Misc_Key_Sample"
#define SAMPLE_ITEM_ICON_TONIC "INV_Potion_Tonic_Sample"
#define SAMPLE_ITEM_ICON_RING "INV_Jewelry_Ring_Sample"
// The player's money at the login, and the buy failure the sold-out candle gets
// (SMSG_BUY_FAILED reason 1, sold out).
#define SAMPLE_PLAYER_MONEY 5000u
#define SAMPLE_BUY_FAILED_SOLD_OUT 1u

// The kill's experience (SMSG_LOG_XPGAIN of the boar, kill kind 0): the amount, and
// the player's rest state (PLAYER_BYTES_2 byte 3, an Exhaustion row) that doubles it.
#define SAMPLE_KILL_XP 45u
#define SAMPLE_KILL_XP_BASE 30u
#define SAMPLE_PLAYER_REST_STATE 1u

// The sample spell's burn: while the boar burns the server logs the periodic damage
// (SMSG_PERIODICAURALOG of the sample spell, aura 3) each tick, after the bolt's hit
// (SMSG_SPELLNONMELEEDAMAGELOG of the bolt's damage).
#define SAMPLE_PERIODIC_DAMAGE 4u
#define SAMPLE_PERIODIC_AURA 3u
#define SAMPLE_PERIODIC_TICKS 3u
#define SAMPLE_PERIODIC_MS 1000u

// The enchantment row (SpellItemEnchantment) the combat log names, and the area
// trigger (AreaTrigger row, map 0): a sphere round the spawn (SampleSpawn.txt) that
// reports once after the login.
#define SAMPLE_ENCHANTMENT 1u
#define SAMPLE_ENCHANTMENT_NAME "Sample Sharpness"
#define SAMPLE_AREA_TRIGGER 1u
#define SAMPLE_AREA_TRIGGER_MAP 0u
#define SAMPLE_AREA_TRIGGER_X -266.66666f
#define SAMPLE_AREA_TRIGGER_Y -266.66666f
#define SAMPLE_AREA_TRIGGER_Z 3.0f
#define SAMPLE_AREA_TRIGGER_RADIUS 3.0f
