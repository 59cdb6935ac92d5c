// The sample installation's cinematic: one sequence (CinematicSequences) of one
// camera (CinematicCamera) whose model, sample_cinematic.py's, carries a flight round
// the spawn: from behind the character and above it, out to its left and round to
// in front of it, always looking at it. The camera row places the model at the spawn
// (SampleSpawn.txt; the writer checks that they agree) with the spawn's facing. The
// test server starts the sequence at a new character's first login. The model
// writer, the test server and the screen tests read the same lines through
// sample_cinematic.py; keep every value on its #define line.
#pragma once

#define SAMPLE_CINEMATIC_SEQUENCE 1u
#define SAMPLE_CINEMATIC_CAMERA 1u
#define SAMPLE_CINEMATIC_MODEL "Cameras\\Sample\\Flight.mdx"
#define SAMPLE_CINEMATIC_X -266.66666f
#define SAMPLE_CINEMATIC_Y -266.66666f
#define SAMPLE_CINEMATIC_Z 3.0f
#define SAMPLE_CINEMATIC_FACING 0.0f
// How long the flight takes.
#define SAMPLE_CINEMATIC_MS 12000u
