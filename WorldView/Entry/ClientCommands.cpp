// The console commands that exist while the player is in the world.
#include <cmath>

#include "Base/CDataStore.h"
#include "Base/Steps.h"
#include "CGObject_C.h"
#include "ClientWorld.h"
#include "ClientWorldInternal.h"
#include "ConsoleCommand.h"
#include "ConsoleOutput.h"
#include "DBClient.h"
#include "GameUITarget.h"
#include "GameUIWorldClick.h"
#include "Model/Render/ModelAnim.h"
#include "Model/Render/ModelBounds.h"
#include "Model/Render/ModelInstance.h"
#include "Model/Render/ModelRenderPass.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectModel.h"
#include "Os/OsTime.h"
#include "PlayerObject.h"
#include "PlayerRequests.h"
#include "SStr.h"

namespace {

// Facings travel through the code and the messages in radians; degrees appear only in what the
// player types and reads. Typing 90 gives 90 * 0.017453292, about 1.5708.
#define RADIANS_TO_DEGREES 57.29578f
#define DEGREES_TO_RADIANS 0.017453292f
#define WORLD_HALF 17066.666f
#define WORLD_SIZE 34133.332f
#define WORD_CHARS 64u

// The comma counts as a separator here, so the "x, y, z" line that dloc prints can be given back
// to port as it stands. The worldport set has no comma.
const char* const s_portSeparators = "\t\r\n\" ,";
const char* const s_worldportSeparators = "\t\r\n\" ";

void Step(const char* name) { StepReport(name); }

// Finalize closes the message before it goes out, so nothing may be put into it after this call.
// The callers write the opcode first and then the fields in the order they are to be read.
void Send(CDataStore& msg) {
  msg.Finalize();
  ClientWorldSend(&msg);
}

void SendGuid(NETMESSAGE opcode, uint64_t guid) {
  CDataStore msg;
  msg.Put32(uint32_t(opcode)).Put64(guid);
  Send(msg);
}

void SendGuidNumber(NETMESSAGE opcode, uint64_t guid, const char* arguments) {
  CDataStore msg;
  msg.Put32(uint32_t(opcode)).Put64(guid).Put32(uint32_t(SStrToInt(arguments)));
  Send(msg);
}

// Looks at the first character alone: "-5" and "12abc" both pass, while ".5", "+5" and an empty
// string do not. CmdPort uses this to tell coordinates from a name, so a name that begins with a
// digit is read as coordinates.
bool StartsNumber(const char* text) { return (*text >= '0' && *text <= '9') || *text == '-'; }

// Accepts v above -17066.666 up to and including 17066.666. At the top edge d is 0 and passes; at
// the bottom edge d is 34133.332, which equals WORLD_SIZE and fails. A NaN fails both comparisons
// and is refused too.
bool InWorldSquare(float v) {
  float d = WORLD_HALF - v;
  return d >= 0.0f && d < WORLD_SIZE;
}

// Missing and out of range are kept apart because only the second has already told the player what
// is wrong.
enum COORDS { COORDS_MISSING, COORDS_OUT_OF_RANGE, COORDS_OK };

// x y [z [facing in degrees]]; the facing defaults to the given one.
COORDS ReadCoordinates(const char* arguments, float out[4], float facing) {
  char words[4][WORD_CHARS];
  // Each call moves the local arguments pointer past the word it took. The code below relies on
  // words beyond the end of the text coming back empty.
  for (auto& word : words) SStrTokenize(&arguments, word, WORD_CHARS, s_portSeparators);
  if (!words[0][0] || !words[1][0]) return COORDS_MISSING;
  out[0] = SStrToFloat(words[0]);
  out[1] = SStrToFloat(words[1]);
  if (!InWorldSquare(out[0]) || !InWorldSquare(out[1])) {
    ConsoleWrite("Coordinates out of range\n", DEFAULT_COLOR);
    return COORDS_OUT_OF_RANGE;
  }
  // Only x and y are tested against the world square; a missing z becomes 0, not the player's
  // height. "100 200 50 90" yields 100, 200, 50 and about 1.5708, while "100 200" yields 100, 200,
  // 0 and the facing passed in, which is already in radians.
  out[2] = words[2][0] ? SStrToFloat(words[2]) : 0.0f;
  out[3] = words[3][0] ? SStrToFloat(words[3]) * DEGREES_TO_RADIANS : facing;
  return COORDS_OK;
}

// Returns 0 only when x or y is missing. Coordinates out of range send nothing but still return 1,
// since ReadCoordinates has printed the reason.
int32_t SendCoordinates(NETMESSAGE opcode, const char* arguments, float facing) {
  float v[4];
  COORDS result = ReadCoordinates(arguments, v, facing);
  if (result == COORDS_MISSING) return 0;
  if (result == COORDS_OK) {
    CDataStore msg;
    msg.Put32(uint32_t(opcode)).PutFloat(v[0]).PutFloat(v[1]).PutFloat(v[2]).PutFloat(v[3]);
    Send(msg);
  }
  return 1;
}

// Sends a query for the position, unlike dloc, which prints the place held by the local object at
// once.
int32_t CmdLoc(const char*, const char*) {
  SendGuid(CMSG_QUERY_OBJECT_POSITION, ClntObjMgrGetActivePlayerIfPresent());
  return 1;
}

int32_t CmdFacing(const char*, const char*) {
  SendGuid(CMSG_QUERY_OBJECT_ROTATION, ClntObjMgrGetActivePlayerIfPresent());
  return 1;
}

int32_t CmdDloc(const char*, const char*) {
  float p[3], facing;
  if (ClientWorldObjectPlace(ClntObjMgrGetActivePlayerIfPresent(), p, &facing))
    ConsoleWriteFormat("%g, %g, %g", p[0], p[1], p[2]);
  return 1;
}

int32_t CmdDfacing(const char*, const char*) {
  float p[3], facing;
  if (ClientWorldObjectPlace(ClntObjMgrGetActivePlayerIfPresent(), p, &facing))
    ConsoleWriteFormat("%g degrees", facing * RADIANS_TO_DEGREES);
  return 1;
}

// The model of the mouse-over object, else of the active player (a reference the
// caller gives back with ReleaseModel); false when neither object exists, true with
// a null model for an object that has none.
bool ModelObject(HMODEL* model) {
  // The place is not used here; the call serves as the test that the object exists. It fails for a
  // guid of 0, so having nothing under the mouse leads on to the active player.
  float p[3], facing;
  uint64_t guid = GameUIGetMouseOver();
  if (!ClientWorldObjectPlace(guid, p, &facing)) {
    guid = ClntObjMgrGetActivePlayerIfPresent();
    if (!ClientWorldObjectPlace(guid, p, &facing)) return false;
  }
  CGObject_C* object = ClntObjMgrFindObject(guid);
  *model = object ? object->GetModel() : nullptr;
  return true;
}

void ReleaseModel(HMODEL model) {
  if (model) ObjectModelRelease(model);
}

// Switches one of the model's debug displays over.
int32_t ToggleDisplay(const char* step, int32_t (*showing)(HMODEL), void (*show)(HMODEL), void (*hide)(HMODEL)) {
  // Left unset when ModelObject returns false, so it must not be read or released on that path.
  HMODEL model;
  if (!ModelObject(&model)) return 0;
  Step(step);
  // The current state picks the function: a display that is showing gets hide, otherwise show. An
  // object without a model changes nothing, yet the command still returns 1.
  if (model) (showing(model) ? hide : show)(model);
  ReleaseModel(model);
  return 1;
}

int32_t CmdShowBounds(const char*, const char*) {
  return ToggleDisplay("ModelToggleBounds", ModelIsShowingBounds, ModelShowBounds, ModelHideBounds);
}

int32_t CmdShowHitTest(const char*, const char*) {
  return ToggleDisplay("ModelToggleHitTest", ModelIsShowingHitTest, ModelShowHitTest, ModelHideHitTest);
}

int32_t CmdMotionBlend(const char*, const char*) {
  HMODEL model;
  if (!ModelObject(&model)) return 0;
  Step("ModelToggleMotionBlend");
  if (model) {
    // The state is read before it is changed, so the message below names the opposite of it:
    // blending that was on is reported as disabled.
    bool on = ModelGetMotionBlending(model) != 0;
    ModelSetMotionBlending(model, on ? 0 : 1);
    ConsoleWrite(on ? "Motion blending disabled" : "Motion blending enabled", DEFAULT_COLOR);
  }
  ReleaseModel(model);
  return 1;
}

int32_t CmdTloc(const char*, const char*) {
  float player[3], playerFacing, target[3], targetFacing;
  if (!ClientWorldObjectPlace(ClntObjMgrGetActivePlayerIfPresent(), player, &playerFacing)) return 1;
  uint64_t guid = GameUIGetTarget();
  if (!ClientWorldObjectPlace(guid, target, &targetFacing)) {
    ConsoleWrite("Error, no unit targeted!", DEFAULT_COLOR);
    return 1;
  }
  // The distance is the straight line in all three axes, height included: offsets of 3, 4 and 0
  // give 5, and offsets of 2, 3 and 6 give 7.
  float dx = target[0] - player[0], dy = target[1] - player[1], dz = target[2] - player[2];
  ConsoleWriteFormatColor("%016llX: Local Pos: %g, %g, %g, facing: %g distance: %g", DEFAULT_COLOR,
                          static_cast<unsigned long long>(guid), target[0], target[1], target[2],
                          targetFacing * RADIANS_TO_DEGREES, std::sqrt(dx * dx + dy * dy + dz * dz));
  // The line above shows the local copy of the target; these two queries ask for its position and
  // rotation as well, under the same guid.
  SendGuid(CMSG_QUERY_OBJECT_POSITION, guid);
  SendGuid(CMSG_QUERY_OBJECT_ROTATION, guid);
  return 1;
}

int32_t CmdPort(const char*, const char* arguments) {
  float p[3], facing;
  // The position goes unused; the call makes sure the player exists and supplies the facing that
  // SendCoordinates falls back on when no fourth word is typed.
  if (!ClientWorldObjectPlace(ClntObjMgrGetActivePlayerIfPresent(), p, &facing)) return 1;
  if (StartsNumber(arguments)) return SendCoordinates(MSG_MOVE_TELEPORT_CHEAT, arguments, facing);
  CDataStore msg;
  // The text goes out whole, without being split into words, so spaces in it are kept.
  msg.Put32(uint32_t(CMSG_TELEPORT_TO_UNIT)).PutString(arguments);
  Send(msg);
  return 1;
}

int32_t CmdSetRawPos(const char*, const char* arguments) {
  float p[3], facing;
  if (!ClientWorldObjectPlace(ClntObjMgrGetActivePlayerIfPresent(), p, &facing)) return 1;
  // There is no form with a name as in port, so text that does not start like a number returns 0
  // and sends nothing.
  if (!StartsNumber(arguments)) return 0;
  return SendCoordinates(CMSG_MOVE_SET_RAW_POSITION, arguments, facing);
}

int32_t CmdWorldport(const char*, const char* arguments) {
  // These start as the player's own place and the typed words overwrite them one by one.
  // "worldport 1 100 200" sends 100, 200, the current height and the current facing; "worldport 1"
  // changes only the map.
  float p[3], facing;
  if (!ClientWorldObjectPlace(ClntObjMgrGetActivePlayerIfPresent(), p, &facing)) return 1;
  char words[5][WORD_CHARS];
  for (auto& word : words) SStrTokenize(&arguments, word, WORD_CHARS, s_worldportSeparators);
  if (!words[0][0]) {
    ConsoleWrite("Usage: worldport <continentID> [x y z] [facing]", WARNING_COLOR);
    return 0;
  }
  uint32_t continent = SStrToUnsigned(words[0]);
  // Word 0 is the map, so words 1 to 3 land in p[0] to p[2] and word 4 is the facing.
  for (int i = 0; i < 3; ++i)
    if (words[1 + i][0]) p[i] = SStrToFloat(words[1 + i]);
  if (words[4][0]) facing = SStrToFloat(words[4]) * DEGREES_TO_RADIANS;
  // The sign is tested before the lookup: numbers from 2147483648 up turn negative as int32_t. An
  // unknown map is refused here, before any message is built.
  if (int32_t(continent) < 0 || !g_mapDB.GetRecord(int32_t(continent))) {
    ConsoleWriteFormatColor("Bad world number: %i\n", ERROR_COLOR, int32_t(continent));
    return 0;
  }
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_WORLD_TELEPORT)).Put32(OsGetTickCount()).Put32(continent);
  msg.PutFloat(p[0]).PutFloat(p[1]).PutFloat(p[2]).PutFloat(facing);
  Send(msg);
  return 1;
}

// The model library keeps the log switches; what it answers is what is printed.
int32_t CmdDrawLog(const char*, const char*) {
  ConsoleWrite(ModelRenderLogToggle() ? "Model render logging started" : "Model render logging stopped", DEFAULT_COLOR);
  return 1;
}

// The log toggle takes a string, so a null argument is turned into an empty one first.
int32_t CmdAnimLog(const char*, const char* args) {
  ConsoleWrite(
      ModelAnimLogToggle(args ? args : "") ? "Model animation logging started" : "Model animation logging stopped",
      DEFAULT_COLOR);
  return 1;
}

int32_t CmdShowPlayer(const char*, const char*) {
  // Only while the world view shows the player.
  if (!ClientWorldIsShown()) return 1;
  ConsoleWrite(PlayerToggleVisible() ? "player visible" : "player hidden", DEFAULT_COLOR);
  return 1;
}

int32_t CmdPlayed(const char*, const char*) {
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_PLAYED_TIME));
  Send(msg);
  return 1;
}

int32_t CmdLootMethod(const char*, const char* arguments) {
  uint32_t method;
  uint64_t guid = 0;
  // Only the first letter counts, in either case: "free", "f" and "FFA" all select 0. Any other
  // letter, or no text, prints the valid names and leaves before method is read.
  switch (arguments[0]) {
    case 'F':
    case 'f': method = 0; break;
    case 'R':
    case 'r': method = 1; break;
    case 'M':
    case 'm':
      method = 2;
      // Only this method names a player, the current target; the other two pass a guid of 0.
      guid = GameUIGetTarget();
      break;
    default: ConsoleWriteFormat("Valid lootMethods are freeforall, roundrobin, and master"); return 1;
  }
  PlayerSetLootMethod(method, guid);
  return 1;
}

int32_t CmdSetAmmo(const char*, const char* arguments) {
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_SET_AMMO)).Put32(uint32_t(SStrToInt(arguments)));
  Send(msg);
  return 1;
}

// SendGuid returns nothing, so the comma operator runs it first and then gives 1 as the command's
// result. The stable commands below do the same.
int32_t CmdStableList(const char*, const char*) { return SendGuid(MSG_LIST_STABLED_PETS, GameUIGetTarget()), 1; }
int32_t CmdStablePet(const char*, const char*) { return SendGuid(CMSG_STABLE_PET, GameUIGetTarget()), 1; }
int32_t CmdBuyStableSlot(const char*, const char*) { return SendGuid(CMSG_BUY_STABLE_SLOT, GameUIGetTarget()), 1; }
int32_t CmdStableRevive(const char*, const char*) { return SendGuid(CMSG_STABLE_REVIVE_PET, GameUIGetTarget()), 1; }

// The typed number follows the target's guid in the message.
int32_t CmdUnstablePet(const char*, const char* arguments) {
  return SendGuidNumber(CMSG_UNSTABLE_PET, GameUIGetTarget(), arguments), 1;
}

int32_t CmdStableSwap(const char*, const char* arguments) {
  return SendGuidNumber(CMSG_STABLE_SWAP_PET, GameUIGetTarget(), arguments), 1;
}

struct COMMAND {
  const char* name;
  COMMANDHANDLER handler;
  uint32_t category;
};

// Registering and unregistering both walk this table, so a command added here is also removed on
// leaving the world.
const COMMAND s_commands[] = {
    {"loc", CmdLoc, 0},
    {"dloc", CmdDloc, 0},
    {"facing", CmdFacing, 0},
    {"dfacing", CmdDfacing, 0},
    {"showbounds", CmdShowBounds, 0},
    {"showhittest", CmdShowHitTest, 0},
    {"tloc", CmdTloc, 0},
    {"port", CmdPort, 0},
    {"setrawpos", CmdSetRawPos, 0},
    {"worldport", CmdWorldport, 0},
    {"drawlog", CmdDrawLog, 0},
    {"animlog", CmdAnimLog, 0},
    {"showplayer", CmdShowPlayer, 1},
    {"motionBlend", CmdMotionBlend, 1},
    {"played", CmdPlayed, 4},
    {"lootMethod", CmdLootMethod, 4},
    {"setammo", CmdSetAmmo, 4},
    {"stablelist", CmdStableList, 4},
    {"stablepet", CmdStablePet, 4},
    {"unstablepet", CmdUnstablePet, 4},
    {"buystableslot", CmdBuyStableSlot, 4},
    {"stablerevive", CmdStableRevive, 4},
    {"stableswap", CmdStableSwap, 4},
};

}  // namespace

// Runs as the last of the world entry steps; ClientCommandsUnregister must follow on leaving, as
// these handlers work on the player and the world's objects.
void ClientCommandsRegister() {
  for (const COMMAND& command : s_commands)
    ConsoleCommandRegister(command.name, command.handler, command.category, nullptr);
}

void ClientCommandsUnregister() {
  for (const COMMAND& command : s_commands) ConsoleCommandUnregister(command.name);
}
