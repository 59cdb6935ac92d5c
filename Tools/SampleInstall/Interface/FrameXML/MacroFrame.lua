-- The macro list and the /macro command: "/macro" shows the list, "/macro <name>
-- <text>" makes a macro of that name whose body is the text (its lines separated by
-- "\n"), stores the macros at once and shows the list. A click on a name picks the
-- macro up for an action button. The list opens only when asked: a login leaves it
-- closed.
MACRO_FRAME_ROWS = 6

function MacroFrame_OnLoad()
  this:RegisterEvent("UPDATE_MACROS")
end

function MacroFrame_OnEvent()
  MacroFrame_Update()
end

function MacroFrame_Update()
  local count = GetNumMacros()
  for i = 1, MACRO_FRAME_ROWS do
    local name = GetMacroInfo(i)
    getglobal("MacroButton" .. i .. "Name"):SetText(name or "")
    if name then
      getglobal("MacroButton" .. i):Show()
    else
      getglobal("MacroButton" .. i):Hide()
    end
  end
  if count == 0 then
    MacroFrame:Hide()
  end
end

function MacroFrame_Open()
  MacroFrame_Update()
  if GetNumMacros() > 0 then
    MacroFrame:Show()
  end
end

function MacroButton_OnClick()
  PickupMacro(this:GetID())
end

-- The name is the first word; the rest of the line is the body.
function MacroFrame_SlashMacro(msg)
  if string.find(msg or "", "^%s*$") then
    if GetNumMacros() > 0 then
      MacroFrame_Open()
    else
      ChatFrame1:AddMessage(MACRO_USAGE, 1, 1, 0)
    end
    return
  end
  local _, _, name, body = string.find(msg, "^%s*(%S+)%s*(.*)$")
  body = string.gsub(body, "\\n", "\n")
  local index = GetMacroIndexByName(name)
  if index > 0 then
    EditMacro(index, name, nil, body)
  else
    CreateMacro(name, 0, body)
  end
  SaveMacros()
  MacroFrame_Open()
end

SlashCmdList = SlashCmdList or {}
SLASH_MACRO1 = "/macro"
SlashCmdList["MACRO"] = MacroFrame_SlashMacro
