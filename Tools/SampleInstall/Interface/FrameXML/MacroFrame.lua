-- The macro list and the /macro command: "/macro <name> <text>" makes a macro of
-- that name whose body is the text (its lines separated by "\n") and stores the
-- macros at once.
MACRO_FRAME_ROWS = 6

function MacroFrame_OnLoad()
  this:RegisterEvent("UPDATE_MACROS")
  this:RegisterEvent("PLAYER_ENTERING_WORLD")
  MacroFrameTitle:SetText(MACROS)
end

function MacroFrame_OnEvent()
  MacroFrame_Update()
end

function MacroFrame_Update()
  local count = GetNumMacros()
  for i = 1, MACRO_FRAME_ROWS do
    local name = GetMacroInfo(i)
    getglobal("MacroFrameName" .. i):SetText(name or "")
  end
  if count > 0 then
    MacroFrame:Show()
  else
    MacroFrame:Hide()
  end
end

-- The name is the first word; the rest of the line is the body.
function MacroFrame_SlashMacro(msg)
  local _, _, name, body = string.find(msg or "", "^%s*(%S+)%s*(.*)$")
  if not name then
    ChatFrame1:AddMessage(MACRO_USAGE, 1, 1, 0)
    return
  end
  body = string.gsub(body, "\\n", "\n")
  local index = GetMacroIndexByName(name)
  if index > 0 then
    EditMacro(index, name, nil, body)
  else
    CreateMacro(name, 0, body)
  end
  SaveMacros()
end

SlashCmdList = SlashCmdList or {}
SLASH_MACRO1 = "/macro"
SlashCmdList["MACRO"] = MacroFrame_SlashMacro
