-- Counts the logins: the saved count grows by one each time the saved variables
-- arrive for a login, and is shown and written to the chat window. A login loads the
-- interface before the player is in the world; a reload loads it with the player
-- there, and counts nothing.
SampleCounterLogins = 0
RegisterForSave("SampleCounterLogins")

function SampleCounter_OnLoad()
  this:RegisterEvent("VARIABLES_LOADED")
  this:RegisterEvent("PLAYER_ENTERING_WORLD")
end

function SampleCounter_OnEvent()
  if event == "VARIABLES_LOADED" then
    SampleCounterLogins = tonumber(SampleCounterLogins) or 0
    if not UnitExists("player") then
      SampleCounterLogins = SampleCounterLogins + 1
    end
    SampleCounterText:SetText("Logins: " .. SampleCounterLogins)
  elseif event == "PLAYER_ENTERING_WORLD" then
    SampleLib_Print("SampleCounter: login " .. SampleCounterLogins)
  end
end
