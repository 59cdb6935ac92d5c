// The sample installation's character screens, portraits and add-ons: the ids the
// client tables (SampleScreenTables.cpp) hold and the test server sends, the models
// and pictures the sample writes, the add-ons it installs loose. Python reads the same
// lines through sample_screens.py; keep every value on its #define line.
#pragma once

// The character races (ChrRaces 1-3, all offered at creation) and their displays of
// each sex: SAMPLE_CHARACTER_DISPLAY_BASE (SampleVisuals.h) + 2 × (race - 1) + sex.
#define SAMPLE_SCREEN_RACES 3u
// Their file strings (ChrRaces column 15), which name their temporary portraits.
#define SAMPLE_SCREEN_RACE_FILE_1 "Human"
#define SAMPLE_SCREEN_RACE_FILE_2 "Dwarf"
#define SAMPLE_SCREEN_RACE_FILE_3 "Orc"
#define SAMPLE_SCREEN_DISPLAY_HUMAN_MALE 21u
#define SAMPLE_SCREEN_DISPLAY_HUMAN_FEMALE 22u
#define SAMPLE_SCREEN_DISPLAY_DWARF_MALE 23u
#define SAMPLE_SCREEN_DISPLAY_DWARF_FEMALE 24u
#define SAMPLE_SCREEN_DISPLAY_ORC_MALE 25u
#define SAMPLE_SCREEN_DISPLAY_ORC_FEMALE 26u

// The pet the list's characters bring (CreatureDisplayInfo, CreatureModelData and
// CreatureFamily rows): a cube at its family's scales, from the minimum scale at the
// minimum level to the maximum at the maximum; the list's pets are at SAMPLE_PET_LEVEL.
#define SAMPLE_PET_DISPLAY 41u
#define SAMPLE_PET_MODELDATA 41u
#define SAMPLE_PET_MODEL "Creature\\Sample\\Pet.mdx"
#define SAMPLE_PET_COLOUR 0xFF8040u
#define SAMPLE_PET_FAMILY 1u
#define SAMPLE_PET_FAMILY_NAME "Sample Beast"
#define SAMPLE_PET_FAMILY_MIN_LEVEL 1u
#define SAMPLE_PET_FAMILY_MAX_LEVEL 60u
#define SAMPLE_PET_FAMILY_MIN_SCALE 0.5f
#define SAMPLE_PET_FAMILY_MAX_SCALE 1.0f
#define SAMPLE_PET_LEVEL 10u

// Rest states (Exhaustion rows): the rested row has the largest multiplier (its
// characters fidget), the exhausted row the smallest (they sit).
#define SAMPLE_EXHAUSTION_RESTED 1u
#define SAMPLE_EXHAUSTION_NORMAL 2u
#define SAMPLE_EXHAUSTION_EXHAUSTED 5u
#define SAMPLE_EXHAUSTION_ROWS 5u

// The model a sleeping character wears over its head.
#define SAMPLE_SLEEP_MODEL "Spells\\Sleep_State_Head.mdx"
#define SAMPLE_SLEEP_COLOUR 0x8080FFu

// Portraits: the 8-bit colour-mapped mask (opaque inside a disc) and the temporary
// pictures, "TemporaryPortrait-<Male|Female>-<race file>", 64 × 64 QEP files without
// extension, one colour per race and sex.
#define SAMPLE_PORTRAIT_MASK "Interface\\CharacterFrame\\TempPortraitAlphaMaskSmall.tga"
#define SAMPLE_PORTRAIT_TEMPORARY "Interface\\CharacterFrame\\TemporaryPortrait-"
#define SAMPLE_PORTRAIT_SIZE 64u

// The add-ons installed loose below Game\Interface\AddOns: the library, the counter
// that needs it and keeps the number of logins in its saved variable, and one written
// for an older interface (never loaded).
#define SAMPLE_ADDON_LIB "SampleLib"
#define SAMPLE_ADDON_COUNTER "SampleCounter"
#define SAMPLE_ADDON_OLD "SampleOld"
#define SAMPLE_ADDON_OLD_INTERFACE 25u
#define SAMPLE_ADDON_INTERFACE 26u
#define SAMPLE_ADDON_COUNTER_VARIABLE "SampleCounterLogins"
