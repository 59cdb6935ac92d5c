// The sample installation's spell visuals, unit sounds and character looks: the ids
// the client tables (SampleVisualTables.cpp) hold and the test server sends, the
// models sample_visual_models.py writes, the section colours and tones
// sample_media.py generates. Python reads the same lines through sample_visuals.py;
// keep every value on its #define line.
#pragma once

// The bolt's look (Spell columns 107 and 33): the boar casts it at the player every
// SAMPLE_BOAR_CAST_MS, showing its precast kit on the boar while it casts, a missile
// that flies to the player at the bolt's speed (yards a second) and its impact kit on
// the player. The kits play a tone each; the missile carries its own.
#define SAMPLE_SPELL_VISUAL_BOLT 301u
#define SAMPLE_SPELL_BOLT_SPEED 6.0f
#define SAMPLE_BOAR_CAST_MS 10000u
#define SAMPLE_SPELL_KIT_BOLT_PRECAST 301u
#define SAMPLE_SPELL_KIT_BOLT_IMPACT 302u
#define SAMPLE_SPELL_EFFECT_BOLT_PRECAST 301u
#define SAMPLE_SPELL_EFFECT_BOLT_MISSILE 302u
#define SAMPLE_SPELL_EFFECT_BOLT_IMPACT 303u
#define SAMPLE_SPELL_MODEL_PRECAST "Spells\\Sample\\Precast.mdx"
#define SAMPLE_SPELL_MODEL_MISSILE "Spells\\Sample\\Missile.mdx"
#define SAMPLE_SPELL_MODEL_IMPACT "Spells\\Sample\\Impact.mdx"
#define SAMPLE_SPELL_COLOUR_PRECAST 0xFF8000u
#define SAMPLE_SPELL_COLOUR_MISSILE 0x00FF00u
#define SAMPLE_SPELL_COLOUR_IMPACT 0xFF2000u
// The missile's size (the half width of its cube, yards), for the screen test.
#define SAMPLE_SPELL_MISSILE_SIZE 0.3f

// The kit SMSG_PLAY_SPELL_VISUAL plays on the boar now and then (the impact kit), and
// the chain effect (SpellChainEffects row) the sample carries.
#define SAMPLE_SPELL_KIT_PLAYED 302u
#define SAMPLE_SPELL_CHAIN 1u
#define SAMPLE_SPELL_CHAIN_TEXTURE "Spells\\Sample\\Chain.tga"

// The blood splash of hit units (UnitBlood row of every living unit's blood levels)
// and the small spark the client's twelve named effects show.
#define SAMPLE_SPELL_MODEL_BLOOD "Spells\\Sample\\Blood.mdx"
#define SAMPLE_SPELL_COLOUR_BLOOD 0x800000u
#define SAMPLE_SPELL_MODEL_SPARK "Spells\\Sample\\Spark.mdx"
#define SAMPLE_SPELL_COLOUR_SPARK 0xFFFFC0u

// The ground's footstep dust (TerrainType row 0's run and walk effects, standing
// where the foot fell; the colour is its puffs' sand), the splash of a foot in shallow water (the client's two named
// spray effects) and the breath puff a player shows in the cold air of the pond's
// subzone (the named cold breath, at the model's breath point in front of its mouth).
#define SAMPLE_SPELL_EFFECT_DUST 305u
#define SAMPLE_SPELL_MODEL_DUST "Spells\\Sample\\Dust.mdx"
#define SAMPLE_SPELL_COLOUR_DUST 0xEBCD8Cu
#define SAMPLE_SPELL_MODEL_SPLASH "Spells\\Sample\\Splash.mdx"
#define SAMPLE_SPELL_COLOUR_SPLASH 0xC0FFFFu
#define SAMPLE_SPELL_MODEL_BREATH "Spells\\Sample\\Breath.mdx"
#define SAMPLE_SPELL_COLOUR_BREATH 0xC0FF40u

// The model a unit effect without a file name shows, at the archive's root.
#define SAMPLE_MODEL_PLACEHOLDER "GimmeTheVarlCube"
#define SAMPLE_MODEL_PLACEHOLDER_COLOUR 0x00FF80u

// Sounds (SoundEntries rows, their tones by sample_media.py below Sound\): the bolt's
// cast, flight and impact; the units' attack, wound and death (CreatureSoundData of
// every living unit), the boar's "$FD" steps, death thuds on the ground (size class
// 0-4, DeathThudLookups) and the shirt's cloth (Material row 1).
#define SAMPLE_SOUND_BOLT_CAST 30u
#define SAMPLE_SOUND_BOLT_MISSILE 31u
#define SAMPLE_SOUND_BOLT_IMPACT 32u
#define SAMPLE_SOUND_UNIT_ATTACK 33u
#define SAMPLE_SOUND_UNIT_WOUND 34u
#define SAMPLE_SOUND_UNIT_DEATH 35u
#define SAMPLE_SOUND_UNIT_STEP 36u
#define SAMPLE_SOUND_DEATH_THUD 37u
#define SAMPLE_SOUND_DEATH_THUD_WATER 38u
#define SAMPLE_SOUND_CLOTH 39u
#define SAMPLE_MATERIAL_CLOTH 1u

// The players' look: every race and sex shows the character model below (display
// SAMPLE_CHARACTER_DISPLAY_BASE + 2 × (race - 1) + sex, model data
// SAMPLE_CHARACTER_MODELDATA) with its body texture composited from generated
// layers. Per race and sex: 3 skin colours, 2 faces, 2 hair styles of 2 colours, 2
// facial hair styles of the hair colours (none, and a beard over the lower face); the
// underwear per skin colour.
#define SAMPLE_CHARACTER_DISPLAY_BASE 21u
#define SAMPLE_CHARACTER_MODELDATA 21u
#define SAMPLE_CHARACTER_MODEL "Character\\Sample\\Character.mdx"
// The player races' blood levels (UnitBloodLevels row).
#define SAMPLE_CHARACTER_BLOOD 4u
#define SAMPLE_CHARACTER_SKIN_COLOURS 3u
#define SAMPLE_CHARACTER_FACES 2u
#define SAMPLE_CHARACTER_HAIR_STYLES 2u
#define SAMPLE_CHARACTER_HAIR_COLOURS 2u
#define SAMPLE_CHARACTER_FACIAL_HAIR_STYLES 2u
// The player's own choices (PLAYER_BYTES and PLAYER_BYTES_2 of the test server).
#define SAMPLE_PLAYER_SKIN 1u
#define SAMPLE_PLAYER_FACE 0u
#define SAMPLE_PLAYER_HAIR_STYLE 1u
#define SAMPLE_PLAYER_HAIR_COLOUR 0u
#define SAMPLE_PLAYER_FACIAL_HAIR 0u
// The hair geosets of the two styles (CharHairGeosets).
#define SAMPLE_CHARACTER_HAIR_GEOSET_0 1u
#define SAMPLE_CHARACTER_HAIR_GEOSET_1 2u

// The colour of each body section of skin colour 0 (0xRRGGBB before its 5-6-5
// reduction): each skin colour darkens them by a quarter more. Sections 0-7: upper
// and lower arm, hand, upper and lower torso, upper and lower leg, foot; 8 and 9 the
// face's upper and lower part.
#define SAMPLE_SECTION_COLOUR_0 0xF08080u
#define SAMPLE_SECTION_COLOUR_1 0xF0A060u
#define SAMPLE_SECTION_COLOUR_2 0xF0F060u
#define SAMPLE_SECTION_COLOUR_3 0x80F080u
#define SAMPLE_SECTION_COLOUR_4 0x60F0F0u
#define SAMPLE_SECTION_COLOUR_5 0x8080F0u
#define SAMPLE_SECTION_COLOUR_6 0xC060F0u
#define SAMPLE_SECTION_COLOUR_7 0xF060C0u
#define SAMPLE_SECTION_COLOUR_8 0xC0A080u
#define SAMPLE_SECTION_COLOUR_9 0xA08060u
// Layers over the skin: the faces, the hair, the underwear (on the upper leg and the
// upper torso) and the start shirt's components (ItemDisplayInfo row 1: upper and
// lower arm, upper and lower torso).
#define SAMPLE_FACE_COLOUR_0 0xE0C0A0u
#define SAMPLE_FACE_COLOUR_1 0xD0B090u
#define SAMPLE_HAIR_COLOUR_0 0x603010u
#define SAMPLE_HAIR_COLOUR_1 0xE0D060u
#define SAMPLE_UNDERWEAR_COLOUR 0xFFFFFFu
#define SAMPLE_ITEM_DISPLAY_SHIRT 1u
#define SAMPLE_ITEM_ENTRY_SHIRT 3009u
#define SAMPLE_ITEM_TEXTURE_SHIRT "SampleShirt"
#define SAMPLE_SHIRT_COLOUR 0x2040A0u

// The player's guild (PLAYER_GUILDID, its record answered to CMSG_GUILD_QUERY, no
// tabard design), its message of the day and the member the server reports online
// (SMSG_GUILD_EVENT).
#define SAMPLE_GUILD_ID 7u
#define SAMPLE_GUILD_NAME "Sample Guild"
#define SAMPLE_GUILD_MOTD "Welcome to the sample"
#define SAMPLE_GUILD_MEMBER "Gamma"
