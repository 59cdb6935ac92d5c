// Outgoing chat: the script functions SendChatMessage, DoEmote and the three
// language functions. The client's CMSG_MESSAGECHAT: chat type and language
// (32-bit each), the target (whisper: the player; channel: the channel's name),
// then the text. Main thread only.
#pragma once

#include <cstdint>

// Checks the '|' escapes of outgoing text: "||" stands for '|', "|c" must be
// closed by a later "|r" (an unclosed one is cut off at its '|'); any other '|'
// makes the text invalid (false).
bool ChatCheckEscapeCodes(char* text);

struct FrameScript_Method;
// The module's script functions (the chat module registers them in its order).
const FrameScript_Method* ChatOutgoingScriptFunctions(uint32_t* count);
