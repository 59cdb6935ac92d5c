-- The chat window's lines by chat type: each CHAT_MSG_<type> event it listens to,
-- with its colour (red, green, blue).
CHAT_FRAME_TYPES = {
  CHAT_MSG_SYSTEM = { 1, 1, 0 },
  CHAT_MSG_SAY = { 1, 1, 1 },
  CHAT_MSG_YELL = { 1, 0.25, 0.25 },
  CHAT_MSG_EMOTE = { 1, 0.5, 0.25 },
  CHAT_MSG_TEXT_EMOTE = { 1, 0.5, 0.25 },
  CHAT_MSG_WHISPER = { 1, 0.5, 1 },
  CHAT_MSG_MONSTER_SAY = { 1, 1, 0.6 },
  CHAT_MSG_MONSTER_YELL = { 1, 0.25, 0.25 },
  CHAT_MSG_COMBAT_ERROR = { 1, 1, 0.5 },
  CHAT_MSG_COMBAT_MISC_INFO = { 0.5, 0.5, 1 },
  CHAT_MSG_COMBAT_SELF_HITS = { 1, 1, 1 },
  CHAT_MSG_COMBAT_SELF_MISSES = { 1, 1, 1 },
  CHAT_MSG_COMBAT_CREATURE_VS_SELF_HITS = { 1, 0.5, 0.5 },
  CHAT_MSG_COMBAT_CREATURE_VS_SELF_MISSES = { 1, 1, 1 },
  CHAT_MSG_COMBAT_HOSTILE_DEATH = { 0.63, 0.63, 0.63 },
  CHAT_MSG_COMBAT_FRIENDLY_DEATH = { 1, 0.63, 0.63 },
  CHAT_MSG_SPELL_SELF_DAMAGE = { 1, 0.69, 0.69 },
  CHAT_MSG_SPELL_SELF_BUFF = { 1, 1, 1 },
  CHAT_MSG_SPELL_CREATURE_VS_SELF_DAMAGE = { 1, 0.69, 0.69 },
  CHAT_MSG_SPELL_FAILED_LOCALPLAYER = { 1, 1, 1 },
  CHAT_MSG_LOOT = { 0.75, 1, 0.75 },
}

function ChatFrame_OnLoad()
  for event in pairs(CHAT_FRAME_TYPES) do
    this:RegisterEvent(event)
  end
end

function ChatFrame_OnEvent()
  local colour = CHAT_FRAME_TYPES[event]
  if colour and arg1 then
    this:AddMessage(arg1, colour[1], colour[2], colour[3])
  end
end
