// Fixtures of the game sound tests: the sound tables written with the test-only
// table writer and loaded once per process, the installation of sound files,
// and the sound interface started on the loopback output.
#pragma once

#include <cstdint>

// SoundEntries ids of the fixture.
enum {
  SND_UI = 1,
  SND_NOT_UI = 2,
  SND_THREE = 3,
  SND_WEIGHTED = 4,
  SND_SAME_PATH = 5,
  SND_PITCH44 = 6,
  SND_3D = 7,
  SND_EMPTY = 8,
  SND_ZONE_MUSIC = 9,
  SND_AMB_DAY = 10,
  SND_AMB_NIGHT = 11,
  SND_AMB_GHOST = 12,
  SND_AMB_UNDERWATER = 13,
  SND_INTRO = 14,
  SND_SPECIAL = 15,
  SND_TWO_FILES = 16,
  SND_SHIELD_WOOD = 17,  // the deflect's special sound, Other.wav
};

// ZoneIntroMusicTable rows 1 to 3 and this one, at the largest id a table allows.
const int32_t SND_INTRO_HIGH_ID = 0xFFFFFF;

// The object sound and voice tests' SoundEntries rows (ids 200 and up), added to
// the fixture's table.
class KdbcWriter;
void SoundTestWriteObjectSounds(KdbcWriter* sounds);

void SoundTestLoadTables();
// Loads the fixture's SoundEntries again, in place of whatever a test put there.
void SoundTestLoadSoundEntries();
// Tables, installation, the loopback settings and SoundInterfaceInitialize.
void SoundTestStart();
void SoundTestStop();
// Drives the program's clock by hand (milliseconds).
void SoundTestAdvance(uint32_t ms);
// Mixes ms of output so that streams advance.
void SoundTestRender(uint32_t ms);
