// The sample installation's combat: the spell the player knows, the boar it fights
// and the player's own create block. The client tables (SampleSpellTables.cpp), the
// test server (Tools/TestServer/test_world_combat.py, through sample_spells.py) and
// the loopback and screen tests share these values; keep every value on its
// #define line.
#pragma once

// The player's character as the test server creates it: a human (ChrRaces row 1)
// male mage (class 2) of the race's male display (the character model, SampleVisuals.h),
// level 5, 100 health, the humans' faction template.
#define SAMPLE_PLAYER_RACE 1u
#define SAMPLE_PLAYER_CLASS 2u
#define SAMPLE_PLAYER_SEX 0u
#define SAMPLE_PLAYER_DISPLAY 21u
#define SAMPLE_PLAYER_LEVEL 5u
#define SAMPLE_PLAYER_HEALTH 100u
#define SAMPLE_PLAYER_FACTION 1u
// Every race (ChrRaces 1-3) and class (ChrClasses 1-3) the creation screen offers: the
// skills, talents and profession below belong to all of them, so a character made
// there meets the same world as the ready-made ones; its spells are its class's.
#define SAMPLE_OFFERED_RACES_MASK 0x7u
#define SAMPLE_OFFERED_CLASSES_MASK 0x7u
// The steward's trainer teaches each class its own services: per class its first
// service, the spell that one teaches and the count (the next services teach the next
// spells). The mage's six come under fire, frost and arcane; the warrior's and the
// hunter's four under two lines of their own.
#define SAMPLE_TRAINER_WARRIOR_FIRST_SERVICE 6540u
#define SAMPLE_TRAINER_WARRIOR_FIRST_TAUGHT 6550u
#define SAMPLE_TRAINER_WARRIOR_SERVICES 4u
#define SAMPLE_TRAINER_MAGE_FIRST_SERVICE 6510u
#define SAMPLE_TRAINER_MAGE_FIRST_TAUGHT 6520u
#define SAMPLE_TRAINER_MAGE_SERVICES 6u
#define SAMPLE_TRAINER_HUNTER_FIRST_SERVICE 6544u
#define SAMPLE_TRAINER_HUNTER_FIRST_TAUGHT 6554u
#define SAMPLE_TRAINER_HUNTER_SERVICES 4u

// The sample spell: a fire bolt (school 2) of 1,500 ms with a range of 0-30 yards
// and a 5 s category cooldown, no power cost; it hits its target for the damage.
// Its rows in SpellCastTimes, SpellRange, SpellDuration and SpellCategory carry the
// ids below; it belongs to the skill line for the player's race and class.
#define SAMPLE_SPELL_BOLT 301u
#define SAMPLE_SPELL_BOLT_NAME "Sample Bolt"
#define SAMPLE_SPELL_BOLT_SCHOOL 2u
#define SAMPLE_SPELL_BOLT_CAST_MS 1500u
#define SAMPLE_SPELL_BOLT_RANGE_MIN 0.0f
#define SAMPLE_SPELL_BOLT_RANGE_MAX 30.0f
#define SAMPLE_SPELL_BOLT_COOLDOWN_MS 5000u
#define SAMPLE_SPELL_BOLT_DAMAGE 20u
#define SAMPLE_SPELL_CAST_TIMES_BOLT 1u
#define SAMPLE_SPELL_RANGE_BOLT 1u
#define SAMPLE_SPELL_DURATION_BOLT 1u
#define SAMPLE_SPELL_CATEGORY_BOLT 1u
#define SAMPLE_SKILL_LINE_FIRE 8u
#define SAMPLE_SKILL_LINE_ABILITY_BOLT 1u
#define SAMPLE_SKILL_RACE_CLASS_FIRE 1u
// Each class starts with a spell of its own in the bolt's button slot and book entry:
// the mage with the bolt, the warrior with the strike on its arms line, the hunter
// with the shot on its marksmanship line (the trainer's lines of the class). The
// strike and the shot are cast as the bolt is (its cast time, range, cooldown and
// damage).
#define SAMPLE_SPELL_WARRIOR_START 302u
#define SAMPLE_SPELL_WARRIOR_START_NAME "Sample Strike"
#define SAMPLE_SPELL_HUNTER_START 303u
#define SAMPLE_SPELL_HUNTER_START_NAME "Sample Shot"
// The bolt's icon: its SpellIcon row and the texture below Interface\Icons.
#define SAMPLE_SPELL_ICON_BOLT 1u
#define SAMPLE_SPELL_ICON_BOLT_NAME "Spell_Sample_Bolt"
// Every other spell the player meets wears an icon of its own, so that the spell
// book, the bars and the windows tell them apart: SpellIcon rows 2 to
// SAMPLE_SPELL_ICONS, row n naming the texture SAMPLE_SPELL_ICON_PREFIX followed by
// n (sample_media.py paints each in a colour of its own). The ranks of a spell and
// a trainer's service and the spell it teaches share one.
#define SAMPLE_SPELL_ICON_PREFIX "Spell_Sample_"
#define SAMPLE_SPELL_ICON_ATTACK 2u
#define SAMPLE_SPELL_ICON_ENDURANCE 3u
#define SAMPLE_SPELL_ICON_LANGUAGE 4u
#define SAMPLE_SPELL_ICON_PROFESSION 5u
#define SAMPLE_SPELL_ICON_RING 6u
#define SAMPLE_SPELL_ICON_BRASS_RING 7u
#define SAMPLE_SPELL_ICON_POTION 8u
#define SAMPLE_SPELL_ICON_MIGHT 9u
#define SAMPLE_SPELL_ICON_GUARD 10u
#define SAMPLE_SPELL_ICON_FURY 11u
#define SAMPLE_SPELL_ICON_BITE 12u
#define SAMPLE_SPELL_ICON_GROWL 13u
#define SAMPLE_SPELL_ICON_TRAINER_FIRST 14u
#define SAMPLE_SPELL_ICON_TRAINER_COUNT 14u
#define SAMPLE_SPELL_ICON_WARRIOR_START 28u
#define SAMPLE_SPELL_ICON_HUNTER_START 29u
#define SAMPLE_SPELL_ICONS 29u
// The spell's action button: slot 0 of SMSG_ACTION_BUTTONS (the interface's action
// 1, key 1), and its place in the spell book (the first entry).
#define SAMPLE_ACTION_SLOT_BOLT 0u
#define SAMPLE_SPELLBOOK_INDEX_BOLT 1u

// The boar: a hostile creature (the monsters' faction) 3 yards ahead of the spawn, a
// low box of its own colour (its display, model data and sound rows; model written by
// sample_unit_models.py, unshaded). The player's swings hit it for the player's hit,
// its own swings the player for the boar's hit, each side once every swing period.
// Beyond the melee reach the server refuses the player's swings.
#define SAMPLE_BOAR_GUID 0xF130000000000B01ull
#define SAMPLE_BOAR_ENTRY 28u
#define SAMPLE_BOAR_NAME "Sample Boar"
#define SAMPLE_BOAR_DISPLAY 16u
#define SAMPLE_BOAR_MODELDATA 16u
#define SAMPLE_BOAR_MODEL "Creature\\Sample\\Boar.mdx"
#define SAMPLE_BOAR_COLOUR 0xA05A28u
#define SAMPLE_BOAR_LEVEL 3u
#define SAMPLE_BOAR_HEALTH 100u
#define SAMPLE_BOAR_FACTION 14u
#define SAMPLE_BOAR_DISTANCE 3.0f
#define SAMPLE_PLAYER_HIT 7u
#define SAMPLE_BOAR_HIT 3u
#define SAMPLE_SWING_MS 2000u
#define SAMPLE_MELEE_REACH 5.0f

// Server answers the tests look for: the failure code of a cast in the cooldown
// (SMSG_CAST_RESULT status 2) and of a cancelled cast (SMSG_SPELL_FAILURE).
#define SAMPLE_CAST_FAILED_NOT_READY 46u
#define SAMPLE_CAST_FAILED_INTERRUPTED 24u
