// The sample installation's units, their items, spells, corpse and area effect: the
// ids the client tables (SampleTables.cpp) hold and the test server sends, the model
// files sample_figures.py and sample_unit_models.py write and the flat colour of each (0xRRGGBB, unshaded, apart
// from the terrain, the hut, the flowers, the sky and the game objects). Python reads
// the same lines through sample_units.py; keep every value on its #define line.
#pragma once

// Creature displays (CreatureDisplayInfo rows) and their model data rows
// (CreatureModelData). The villager sits, works and rides; the armed villager (the
// villager's model dressed as a character) holds sword and shield under the aura;
// the hound dies and revives; the horse is the rider's mount (the mount display id);
// the fallen body is the corpse's display; the steward (the quest giver and flight
// master) is a person in the pet's colour, so that the screens find it as before.
#define SAMPLE_UNIT_DISPLAY_VILLAGER 11u
#define SAMPLE_UNIT_DISPLAY_HOUND 12u
#define SAMPLE_UNIT_DISPLAY_HORSE 13u
#define SAMPLE_UNIT_DISPLAY_FALLEN 14u
#define SAMPLE_UNIT_DISPLAY_ARMED 15u
#define SAMPLE_UNIT_DISPLAY_STEWARD 17u
#define SAMPLE_UNIT_MODELDATA_VILLAGER 11u
#define SAMPLE_UNIT_MODELDATA_HOUND 12u
#define SAMPLE_UNIT_MODELDATA_HORSE 13u
#define SAMPLE_UNIT_MODELDATA_FALLEN 14u
#define SAMPLE_UNIT_MODELDATA_STEWARD 17u
#define SAMPLE_UNIT_MODEL_VILLAGER "Creature\\Sample\\Villager.mdx"
#define SAMPLE_UNIT_MODEL_HOUND "Creature\\Sample\\Hound.mdx"
#define SAMPLE_UNIT_MODEL_HORSE "Creature\\Sample\\Horse.mdx"
#define SAMPLE_UNIT_MODEL_FALLEN "Creature\\Sample\\Fallen.mdx"
#define SAMPLE_UNIT_MODEL_STEWARD "Creature\\Sample\\Steward.mdx"
#define SAMPLE_UNIT_COLOUR_VILLAGER 0x8000FFu
#define SAMPLE_UNIT_COLOUR_HOUND 0x80FF00u
#define SAMPLE_UNIT_COLOUR_HORSE 0x0000FFu
#define SAMPLE_UNIT_COLOUR_FALLEN 0x808000u
#define SAMPLE_UNIT_COLOUR_STEWARD 0xFF8040u
// The hound's display names its skin (a texture beside its model); the model's own
// picture is bare grey, so a hound in its colour shows the display's skin put on.
#define SAMPLE_UNIT_SKIN_HOUND "HoundSkin"

// The armed villager's look as a character (its display's CreatureDisplayInfoExtra
// row): a human male with a baked texture below Textures\BakedNpcTextures.
#define SAMPLE_UNIT_DISPLAY_EXTRA_ARMED 1u
#define SAMPLE_UNIT_BAKED_TEXTURE_ARMED "SampleVillager.tga"

// Items: display ids (ItemDisplayInfo rows, the virtual item slots) and the entries
// the server's item records give (CMSG_ITEM_QUERY_SINGLE). The sword and shield are
// also in the player's slots; the bag holds the bread.
#define SAMPLE_ITEM_DISPLAY_SWORD 101u
#define SAMPLE_ITEM_DISPLAY_SHIELD 102u
#define SAMPLE_ITEM_DISPLAY_BAG 103u
#define SAMPLE_ITEM_DISPLAY_BREAD 104u
#define SAMPLE_ITEM_ENTRY_SWORD 3001u
#define SAMPLE_ITEM_ENTRY_SHIELD 3002u
#define SAMPLE_ITEM_ENTRY_BAG 3003u
#define SAMPLE_ITEM_ENTRY_BREAD 3004u
// The strongbox's key (Lock row 2 asks for it in the bags) and a tonic whose use
// casts the area spell.
#define SAMPLE_ITEM_ENTRY_KEY 3021u
#define SAMPLE_ITEM_ENTRY_TONIC 3022u
#define SAMPLE_LOCK_KEY 2u
// The sword is a one-handed weapon (class 2, subclass 7, inventory type 13, sheath
// type 3), the shield armour (class 4, subclass 6, inventory type 14), the bag a
// container (class 1, inventory type 18) of 8 slots, the bread a consumable (class 0).
// The model and texture names are those of the display rows; the character code
// finds them below Item\ObjectComponents\Weapon\ and ...\Shield\. Icons are below
// Interface\Icons.
#define SAMPLE_ITEM_MODEL_SWORD "SampleSword.mdx"
#define SAMPLE_ITEM_TEXTURE_SWORD "SampleSword"
#define SAMPLE_ITEM_MODEL_SHIELD "SampleShield.mdx"
#define SAMPLE_ITEM_TEXTURE_SHIELD "SampleShield"
#define SAMPLE_ITEM_ICON_SWORD "INV_Sword_Sample"
#define SAMPLE_ITEM_ICON_SHIELD "INV_Shield_Sample"
#define SAMPLE_ITEM_ICON_BAG "INV_Misc_Bag_Sample"
#define SAMPLE_ITEM_ICON_BREAD "INV_Misc_Food_Sample"
#define SAMPLE_ITEM_BAG_SLOTS 8u
#define SAMPLE_ITEM_COLOUR_SWORD 0xC0C0C0u
#define SAMPLE_ITEM_COLOUR_SHIELD 0x800040u

// Spells (Spell rows): the aura the armed villager wears and the area effect the
// dynamic object shows; their visuals (SpellVisual), kits (SpellVisualKit) and
// effect models (SpellVisualEffectName). The aura's colour is its glow's.
#define SAMPLE_SPELL_AURA 201u
#define SAMPLE_SPELL_AREA 202u
#define SAMPLE_SPELL_VISUAL_AURA 201u
#define SAMPLE_SPELL_VISUAL_AREA 202u
#define SAMPLE_SPELL_KIT_AURA 201u
#define SAMPLE_SPELL_KIT_AREA 202u
#define SAMPLE_SPELL_EFFECT_AURA 201u
#define SAMPLE_SPELL_EFFECT_AREA 202u
#define SAMPLE_SPELL_MODEL_AURA "Spells\\Sample\\Aura.mdx"
#define SAMPLE_SPELL_MODEL_AREA "Spells\\Sample\\Area.mdx"
#define SAMPLE_SPELL_COLOUR_AURA 0xFFD070u
#define SAMPLE_SPELL_COLOUR_AREA 0x00FFFFu
// The area model's own radius (SpellVisualEffectName), in yards.
#define SAMPLE_SPELL_AREA_RADIUS 2.0f

// The corpse: a human (ChrRaces row 1) male whose claimed corpse shows the race's
// skeleton.
#define SAMPLE_CORPSE_RACE 1u
#define SAMPLE_CORPSE_SEX 0u
#define SAMPLE_CORPSE_MODEL_SKELETON "World\\Generic\\PassiveDoodads\\DeathSkeletons\\HumanMaleDeathSkeleton.mdx"
#define SAMPLE_CORPSE_COLOUR_SKELETON 0xF0F0D0u

// The working villager's emote state (UNIT_NPC_EMOTESTATE): the Emotes row whose
// animation is EmoteWork. Rows 1-5 are the talk emotes.
#define SAMPLE_EMOTE_WORK 6u
