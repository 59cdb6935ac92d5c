-- The glue screens' shared part: the program names a screen (SET_GLUE_SCREEN) and
-- these scripts show the frame that draws it.

GLUE_SCREENS = {
  login = "AccountLogin",
  charselect = "CharacterSelect",
  charcreate = "CharacterCreate",
}

CURRENT_GLUE_SCREEN = nil

-- Shows the screen's frame, hides the others and tells the program which is up.
function SetGlueScreen(name)
  local frameName = GLUE_SCREENS[name]
  if not frameName then
    return
  end
  for _, other in pairs(GLUE_SCREENS) do
    if other ~= frameName then
      getglobal(other):Hide()
    end
  end
  CURRENT_GLUE_SCREEN = name
  SetCurrentScreen(name)
  local frame = getglobal(frameName)
  if frame:IsShown() then
    -- Shown again (after a realm change, say): its OnShow runs once more.
    frame:Hide()
  end
  frame:Show()
end

function GlueParent_OnLoad()
  this:RegisterEvent("SET_GLUE_SCREEN")
  this:RegisterEvent("DISCONNECTED_FROM_SERVER")
end

function GlueParent_OnEvent()
  if event == "SET_GLUE_SCREEN" then
    SetGlueScreen(arg1)
  elseif event == "DISCONNECTED_FROM_SERVER" then
    SetGlueScreen("login")
    StatusDialog_Open("OKAY", RESPONSE_DISCONNECTED)
  end
end
