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
