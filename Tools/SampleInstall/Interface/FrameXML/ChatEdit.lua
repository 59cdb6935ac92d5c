-- The chat box and its slash commands, and the chat window's channel, notice and
-- away lines.
--
-- Slash commands: SlashCmdList[NAME] is the command's function (the text after the
-- command, the chat box); SLASH_NAME1, SLASH_NAME2 ... are the words that call it,
-- compared without regard to case. Other files add their own the same way. "/<n>"
-- speaks in joined channel n; a line without a slash is said. A macro's lines run
-- the same way.

-- The texts of the chat lines (a file loaded earlier may set them first).
local function Default(name, text)
  if not getglobal(name) then setglobal(name, text) end
end
Default("DEFAULT_AFK_MESSAGE", "Away from Keyboard")
Default("DEFAULT_DND_MESSAGE", "Do not Disturb")
Default("MARKED_AFK", "You are now AFK.")
Default("CLEARED_AFK", "You are no longer AFK.")
Default("MARKED_DND", "You are now Busy.")
Default("CLEARED_DND", "You are no longer Busy.")
Default("TARGET_TOKEN_NOT_FOUND", "<no target>")
Default("CHAT_SAY_GET", "[%s] says: ")
Default("CHAT_YELL_GET", "[%s] yells: ")
Default("CHAT_EMOTE_GET", "%s ")
Default("CHAT_WHISPER_GET", "[%s] whispers: ")
Default("CHAT_WHISPER_INFORM_GET", "To [%s]: ")
Default("CHAT_PARTY_GET", "[Party] [%s]: ")
Default("CHAT_GUILD_GET", "[Guild] [%s]: ")
Default("CHAT_CHANNEL_GET", "[%s]: ")
Default("CHAT_AFK_GET", "[%s] is away: ")
Default("CHAT_DND_GET", "[%s] does not wish to be disturbed: ")
Default("CHAT_YOU_JOINED_NOTICE", "Joined Channel: [%s]")
Default("CHAT_YOU_CHANGED_NOTICE", "Changed Channel: [%s]")
Default("CHAT_YOU_LEFT_NOTICE", "Left Channel: [%s]")
Default("CHAT_SUSPENDED_NOTICE", "Left Channel: [%s]")
Default("CHAT_WRONG_PASSWORD_NOTICE", "Wrong password for %s.")
Default("CHAT_NOT_MEMBER_NOTICE", "Not on channel %s.")
Default("CHAT_CHANNEL_LIST_GET", "[%s] ")
Default("CHAT_UNKNOWN_COMMAND",
        "Unknown command. Try /s, /y, /e, /w, /afk, /1, /join, /leave, /list, /roll, /wave, /who, /logout or /quit.")

-- The colours of the lines this file writes (the chat window's table has the rest).
local CHAT_EDIT_TYPES = {
  CHAT_MSG_SAY = { 1, 1, 1, "CHAT_SAY_GET" },
  CHAT_MSG_YELL = { 1, 0.25, 0.25, "CHAT_YELL_GET" },
  CHAT_MSG_EMOTE = { 1, 0.5, 0.25, "CHAT_EMOTE_GET" },
  CHAT_MSG_WHISPER = { 1, 0.5, 1, "CHAT_WHISPER_GET" },
  CHAT_MSG_WHISPER_INFORM = { 1, 0.5, 1, "CHAT_WHISPER_INFORM_GET" },
  CHAT_MSG_PARTY = { 0.67, 0.67, 1, "CHAT_PARTY_GET" },
  CHAT_MSG_GUILD = { 0.25, 1, 0.25, "CHAT_GUILD_GET" },
  CHAT_MSG_AFK = { 1, 0.5, 1, "CHAT_AFK_GET" },
  CHAT_MSG_DND = { 1, 0.5, 1, "CHAT_DND_GET" },
  CHAT_MSG_CHANNEL = { 1, 0.75, 0.75, "CHAT_CHANNEL_GET" },
  CHAT_MSG_CHANNEL_NOTICE = { 0.75, 0.75, 0.75 },
  CHAT_MSG_CHANNEL_NOTICE_USER = { 0.75, 0.75, 0.75 },
  CHAT_MSG_CHANNEL_LIST = { 0.75, 0.5, 0.5 },
  CHAT_MSG_CHANNEL_JOIN = { 0.75, 0.5, 0.5 },
  CHAT_MSG_CHANNEL_LEAVE = { 0.75, 0.5, 0.5 },
}

local function Show(text, colour)
  ChatFrame1:AddMessage(text, colour[1], colour[2], colour[3])
end

-- A line of one of the types above: the speaker's prefix (the channel's label for
-- channel lines), a notice's readable text; others go to the chat window as before.
local ChatFrame_BaseOnEvent = ChatFrame_OnEvent
function ChatFrame_OnEvent()
  local colour = CHAT_EDIT_TYPES[event]
  if not colour or not arg1 then
    return ChatFrame_BaseOnEvent()
  end
  if event == "CHAT_MSG_CHANNEL_NOTICE" or event == "CHAT_MSG_CHANNEL_NOTICE_USER" then
    local text = getglobal("CHAT_" .. arg1 .. "_NOTICE")
    if text then
      Show(string.format(text, arg4), colour)
    elseif arg1 ~= "" then
      Show("[" .. (arg4 or "") .. "] " .. arg1 .. " " .. (arg2 or ""), colour)
    end
    return
  end
  if event == "CHAT_MSG_CHANNEL_LIST" then
    -- A channel's members name their channel; the list of joined channels names none.
    local channel = arg4 and arg4 ~= "" and string.format(CHAT_CHANNEL_LIST_GET, arg4) or ""
    Show(channel .. arg1, colour)
    return
  end
  local prefix = ""
  if colour[4] then
    local who = arg2 or ""
    if event == "CHAT_MSG_CHANNEL" then
      prefix = "[" .. (arg4 or "") .. "] "
    end
    prefix = prefix .. string.format(getglobal(colour[4]), who)
  end
  Show(prefix .. arg1, colour)
end

function ChatEdit_OnLoad()
  for event in pairs(CHAT_EDIT_TYPES) do
    ChatFrame1:RegisterEvent(event)
  end
  this:RegisterEvent("EXECUTE_CHAT_LINE")
end

function ChatEdit_Open()
  ChatFrameEditBox:Show()
  ChatFrameEditBox:SetFocus()
end

function ChatEdit_Close(editBox)
  editBox:SetText("")
  editBox:ClearFocus()
  editBox:Hide()
end

local function Unknown()
  ChatFrame1:AddMessage(CHAT_UNKNOWN_COMMAND, 1, 1, 0)
end

-- The command's function by the words that call it.
local function FindCommand(command)
  for name, fn in pairs(SlashCmdList) do
    local i = 1
    local word = getglobal("SLASH_" .. name .. i)
    while word do
      if string.upper(word) == command then
        return fn
      end
      i = i + 1
      word = getglobal("SLASH_" .. name .. i)
    end
  end
  return nil
end

-- Sends or runs the typed text.
function ChatEdit_ParseText(editBox, text)
  if text == "" then
    return
  end
  if string.sub(text, 1, 1) ~= "/" then
    SendChatMessage(text, "SAY")
    return
  end
  local _, _, command, rest = string.find(text, "^(/%S+)%s*(.*)$")
  command = string.upper(command)
  local _, _, number = string.find(command, "^/(%d+)$")
  if number then
    -- A number no joined channel has is told, not sent.
    if GetChannelName(tonumber(number)) == 0 then
      ChatFrame1:AddMessage(string.format(CHAT_NOT_MEMBER_NOTICE, number), 0.75, 0.75, 0.75)
    else
      SendChatMessage(rest, "CHANNEL", nil, number)
    end
    return
  end
  local fn = FindCommand(command)
  if fn then
    fn(rest, editBox)
  else
    Unknown()
  end
end

function ChatEdit_OnEnterPressed()
  local text = this:GetText()
  if text ~= "" then
    this:AddHistoryLine(text)
  end
  -- Closed before the text runs: a command that fails leaves no box holding the keys.
  ChatEdit_Close(this)
  ChatEdit_ParseText(this, text)
end

-- A macro's lines come one by one as EXECUTE_CHAT_LINE and run as typed lines.
function ChatEdit_OnEvent()
  if event == "EXECUTE_CHAT_LINE" and arg1 then
    ChatEdit_ParseText(this, arg1)
  end
end

-- The first word of text and the rest.
local function FirstWord(text)
  local _, _, word, rest = string.find(text, "^(%S+)%s*(.*)$")
  return word, rest or ""
end

SlashCmdList = SlashCmdList or {}

SLASH_SAY1, SLASH_SAY2 = "/s", "/say"
SlashCmdList["SAY"] = function(msg) SendChatMessage(msg, "SAY") end

SLASH_YELL1, SLASH_YELL2 = "/y", "/yell"
SlashCmdList["YELL"] = function(msg) SendChatMessage(msg, "YELL") end

SLASH_EMOTE1, SLASH_EMOTE2, SLASH_EMOTE3 = "/e", "/em", "/emote"
SlashCmdList["EMOTE"] = function(msg) SendChatMessage(msg, "EMOTE") end

SLASH_WHISPER1, SLASH_WHISPER2, SLASH_WHISPER3 = "/w", "/whisper", "/tell"
SlashCmdList["WHISPER"] = function(msg)
  local target, text = FirstWord(msg)
  if target then
    SendChatMessage(text, "WHISPER", nil, target)
  else
    Unknown()
  end
end

SLASH_PARTY1, SLASH_PARTY2 = "/p", "/party"
SlashCmdList["PARTY"] = function(msg) SendChatMessage(msg, "PARTY") end

SLASH_GUILD1, SLASH_GUILD2 = "/g", "/guild"
SlashCmdList["GUILD"] = function(msg) SendChatMessage(msg, "GUILD") end

SLASH_AFK1, SLASH_AFK2 = "/afk", "/away"
SlashCmdList["AFK"] = function(msg) SendChatMessage(msg, "AFK") end

SLASH_DND1, SLASH_DND2 = "/dnd", "/busy"
SlashCmdList["DND"] = function(msg) SendChatMessage(msg, "DND") end

SLASH_JOIN1, SLASH_JOIN2 = "/join", "/channel"
SlashCmdList["JOIN"] = function(msg)
  local name, password = FirstWord(msg)
  if name then
    ChatEdit_LastJoined = name
    JoinChannelByName(name, password, 1)
  else
    Unknown()
  end
end

SLASH_LEAVE1, SLASH_LEAVE2 = "/leave", "/part"
SlashCmdList["LEAVE"] = function(msg)
  local name = FirstWord(msg)
  if name then
    LeaveChannelByName(name)
  else
    Unknown()
  end
end

-- "/list" with a channel (name or number) lists its members; alone, those of the
-- channel joined last, or the joined channels when none was.
SLASH_LIST1 = "/list"
SlashCmdList["LIST"] = function(msg)
  local name = FirstWord(msg) or ChatEdit_LastJoined
  if name then
    ListChannelByName(name)
  else
    ListChannels()
  end
end

SLASH_CHATLIST1 = "/chatlist"
SlashCmdList["CHATLIST"] = function() ListChannels() end

-- "/roll" rolls 1-100, "/roll 6" 1-6, "/roll 1 6" 1-6.
SLASH_RANDOM1, SLASH_RANDOM2 = "/roll", "/random"
SlashCmdList["RANDOM"] = function(msg)
  local low, high = FirstWord(msg)
  high = FirstWord(high)
  if not low then
    RandomRoll("1", "100")
  elseif not high then
    RandomRoll("1", low)
  else
    RandomRoll(low, high)
  end
end

-- "/wave" waves at the current target, "/wave Carol" at the player best matching the
-- name; the server's answer is the chat window's line.
SLASH_WAVE1 = "/wave"
SlashCmdList["WAVE"] = function(msg) DoEmote("wave", msg) end

-- "/console farclip 300" runs the rest of the line as the console would, with the
-- console closed (less the lines scripts may not run).
SLASH_CONSOLE1 = "/console"
SlashCmdList["CONSOLE"] = function(msg) ConsoleExec(msg) end

-- "/who" lists the players its filter names (all of them without one).
SLASH_WHO1 = "/who"
SlashCmdList["WHO"] = function(msg) SendWho(msg) end

-- Leaving the world: the server answers, then the character list returns (or the
-- game ends, for /quit).
SLASH_LOGOUT1, SLASH_LOGOUT2 = "/logout", "/camp"
SlashCmdList["LOGOUT"] = function() Logout() end

SLASH_QUIT1, SLASH_QUIT2 = "/quit", "/exit"
SlashCmdList["QUIT"] = function() Quit() end
