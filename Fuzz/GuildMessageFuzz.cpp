// libFuzzer harness of the guild's messages: every input is a run of records, each
// a selector byte, a u16 length and the body. Selectors 0-6 are the messages 131,
// 134, 136, 146, 147, 495 and 496, dispatched through the message layer to the
// player module's handlers with the active player in view, in a guild whose record
// is cached; selector 7 is the tabard frame's save with five signed values from the
// body. Texts of the interface use every conversion the game errors may meet. Any
// crash or sanitizer report is a fault. The player and the record are made anew for
// every input.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstring>

#include "DBCacheInstances.h"
#include "DBGuildRecord.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "ObjectClasses.h"
#include "ObjectFuzzMirror.h"
#include "PlayerGuild.h"
#include "PlayerWords.h"
#include "ScriptEvents.h"
#include "UpdateBuilder.h"

namespace {

using namespace objfuzz;

const uint64_t kPlayer = 0x0000000000000042ull;
const uint32_t kGuild = 7;
const uint32_t kPlayerWord = 6 + 158;

struct GUILDMESSAGE {
  uint16_t opcode;
  MESSAGE_HANDLER handler;
};
const GUILDMESSAGE kMessages[] = {
    {131, PlayerOnGuildInvite},          {134, PlayerOnGuildDecline},       {136, PlayerOnGuildInfo},
    {146, PlayerOnGuildEvent},           {147, PlayerOnGuildCommandResult}, {495, PlayerOnSaveGuildEmblem},
    {496, PlayerOnTabardVendorActivate},
};
constexpr uint32_t kMessageCount = sizeof(kMessages) / sizeof(kMessages[0]);

const char kTexts[] =
    "ERR_GUILD_PROMOTE_SSS = '%s %s %s' ERR_GUILD_REMOVE_SS = '%2$s %1$s' ERR_GUILD_JOIN_S = '%s %d' "
    "ERR_FRIEND_ONLINE_S = '%s' ERR_GUILD_INTERNAL = '%s' ERR_INVITED_TO_GUILD_SS = '%s %s' "
    "GUILD_NAME_TEMPLATE = '%s %s %s %s' GUILD_INFO_TEMPLATE = '%d %d %d %d %d %d %s'";

CGPlayer_C* Player() {
  CGObject_C* object = ClntObjMgrFindObject(kPlayer);
  return object && object->GetTypeID() == ID_PLAYER ? static_cast<CGPlayer_C*>(object) : nullptr;
}

void MakePlayer() {
  using namespace testupdate;
  Fields fields = {{kPlayerWord + PLAYER_GUILDID, kGuild}, {kPlayerWord + PLAYER_FIELD_COINAGE, 500000}};
  Bytes message = Message(169, Update({Create(kPlayer, 4, Move(), fields, 0x1)}, false));
  Dispatch(169, message.b.data() + 2, message.b.size() - 2);
  GuildStats_C record = {};
  record.m_guildId = kGuild;
  strcpy(record.m_name, "Owls");
  record.m_emblemStyle = record.m_emblemColor = record.m_borderStyle = record.m_borderColor = record.m_backgroundColor =
      -1;
  g_guildCache.AddRecord(&record, int32_t(kGuild));
}

void Teardown() {
  for (const GUILDMESSAGE& m : kMessages) NetClientClearMessageHandler(g_client, NETMESSAGE(m.opcode));
  g_guildCache.Clear();
  StopMirror();
  FrameScript_SetEventNames(nullptr, 0);
  FrameScript_Destroy();
}

int32_t Signed(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartHome("GuildMessageFuzz");
  StartMirror();
  FrameScript_Initialize();
  ScriptEventNames();
  FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
  FrameScript_ExecuteText(kTexts, "texts");
  for (const GUILDMESSAGE& m : kMessages)
    NetClientSetMessageHandler(g_client, NETMESSAGE(m.opcode), m.handler, nullptr);
  atexit(Teardown);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MakePlayer();
  while (size >= 3) {
    uint32_t selector = data[0] % (kMessageCount + 1);
    size_t bytes = size_t(data[1]) | (size_t(data[2]) << 8);
    data += 3;
    size -= 3;
    if (bytes > size) bytes = size;
    if (selector < kMessageCount) {
      Dispatch(kMessages[selector].opcode, data, bytes);
    } else if (bytes >= 20) {
      if (CGPlayer_C* player = Player())
        PlayerSaveGuildEmblem(player, Signed(data), Signed(data + 4), Signed(data + 8), Signed(data + 12),
                              Signed(data + 16), 0xF130000000000500ull);
    }
    data += bytes;
    size -= bytes;
    g_now += 97;
  }
  ClntObjMgrFreeAllObjects();
  ClntObjMgrRegisterHandlers();
  g_guildCache.Clear();
  return 0;
}
