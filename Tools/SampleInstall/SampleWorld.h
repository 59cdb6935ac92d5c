// The sample installation's walking in the world: the mirror player the test server
// moves beside the player (Tools/TestServer/test_world_mirror.py), and the keys and
// mouse buttons of the sample's bindings (Interface/FrameXML/Bindings.xml names the
// commands, KTF/DefaultBindings.ktf binds these keys to them). The test server and
// the screen tests read the same lines through sample_world.py; keep every value on
// its #define line.
#pragma once

// The mirror: a second player (the player's own race, class and look) that stands
// beside the player and repeats each of the player's movement messages 3 yards to
// the player's left.
#define SAMPLE_MIRROR_GUID 0x100000040ull
#define SAMPLE_MIRROR_NAME "Mirror"
#define SAMPLE_MIRROR_OFFSET 3.0f

// Key -> the binding DefaultBindings.ktf binds it to (the client's key names, as
// its bindings name them; Bindings.xml gives each binding its script).
#define SAMPLE_BIND_W "MOVEFORWARD"
#define SAMPLE_BIND_S "MOVEBACKWARD"
#define SAMPLE_BIND_A "TURNLEFT"
#define SAMPLE_BIND_D "TURNRIGHT"
#define SAMPLE_BIND_Q "STRAFELEFT"
#define SAMPLE_BIND_E "STRAFERIGHT"
#define SAMPLE_BIND_UP "MOVEFORWARD"
#define SAMPLE_BIND_DOWN "MOVEBACKWARD"
#define SAMPLE_BIND_LEFT "TURNLEFT"
#define SAMPLE_BIND_RIGHT "TURNRIGHT"
#define SAMPLE_BIND_SPACE "JUMP"
#define SAMPLE_BIND_NUMLOCK "TOGGLEAUTORUN"
#define SAMPLE_BIND_BUTTON1 "CAMERAORSELECTORMOVE"
#define SAMPLE_BIND_BUTTON2 "TURNORACTION"
#define SAMPLE_BIND_MOUSEWHEELUP "CAMERAZOOMIN"
#define SAMPLE_BIND_MOUSEWHEELDOWN "CAMERAZOOMOUT"
#define SAMPLE_BIND_END "NEXTVIEW"
#define SAMPLE_BIND_Z "NAMEPLATES"
// V targets the sample merchant by its name (SampleServices.h).
#define SAMPLE_BIND_V "TARGETMERCHANT"
// ---- Tooltips: J opens the sample sword's item link, as a clicked link does.
#define SAMPLE_BIND_J "SAMPLEITEMLINK"
// ---- The quest log and the party frame: L shows or hides the quest log.
#define SAMPLE_BIND_L "TOGGLEQUESTLOG"
// The last windows: C the character window, U reputation, B all bags, K skills,
// N talents, O the guild.
#define SAMPLE_BIND_C "TOGGLECHARACTER0"
#define SAMPLE_BIND_U "TOGGLECHARACTER2"
#define SAMPLE_BIND_B "OPENALLBAGS"
#define SAMPLE_BIND_K "TOGGLECHARACTER1"
#define SAMPLE_BIND_N "TOGGLETALENTS"
#define SAMPLE_BIND_O "TOGGLEGUILD"

// The world's sounds (SoundEntries rows of SampleWorldTables.cpp, their tones by
// sample_media.py below Sound\): footsteps on the sample's ground (terrain sound
// id 1 of TerrainTypeSounds, the ground's TerrainType row 0) for creature footstep
// id 1, dry and in water; a weapon swing, plain and critical, for every swing size;
// the pond's still water (liquid type 0); the torch beside the spawn, an emitter
// (flag 0x200, looping) its model starts with a "$DSL" event; a human's spoken error
// for the error speech kinds below, with an annoyed line of three files; a human's
// cheer (voice macro category 9).
#define SAMPLE_SOUND_FOOTSTEP 10u
#define SAMPLE_SOUND_FOOTSTEP_SPLASH 11u
#define SAMPLE_SOUND_SWING 12u
#define SAMPLE_SOUND_SWING_CRIT 13u
#define SAMPLE_SOUND_WATER_STILL 14u
#define SAMPLE_SOUND_TORCH 15u
#define SAMPLE_SOUND_ERROR 16u
#define SAMPLE_SOUND_ERROR_ANNOYED 17u
#define SAMPLE_SOUND_CHEER 18u
#define SAMPLE_SOUND_ERROR_ANNOYED_FILES 3u
#define SAMPLE_TERRAIN_SOUND_GROUND 1u
#define SAMPLE_CREATURE_FOOTSTEP 1u
// The error speech kinds the sample speaks: no target, out of range.
#define SAMPLE_ERROR_SPEECH_NO_TARGET 45u
#define SAMPLE_ERROR_SPEECH_OUT_OF_RANGE 10u
#define SAMPLE_VOICE_CHEER 9u
// The torch: a wooden post of its own colour (unshaded), 2 yards ahead of the spawn
// and 3 to its right, and the camera shake row the sample's tables carry.
#define SAMPLE_TORCH_MODEL "World\\Sample\\Doodads\\Torch.mdx"
#define SAMPLE_TORCH_COLOUR 0x6E5032u
#define SAMPLE_TORCH_AHEAD 2.0f
#define SAMPLE_TORCH_RIGHT 3.0f
#define SAMPLE_CAMERA_SHAKE 1u
