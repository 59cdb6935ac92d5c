-- Counts the logins: the saved count grows by one each time the saved variables
-- arrive, and is shown and written to the chat window.
SampleCounterLogins = 0
RegisterForSave("SampleCounterLogins")

function SampleCounter_OnLoad()
  this:RegisterEvent("VARIABLES_LOADED")
  this:RegisterEvent("PLAYER_ENTERING_WORLD")
end

function SampleCounter_OnEvent()
  if event == "VARIABLES_LOADED" then
    SampleCounterLogins = (tonumber(SampleCounterLogins) or 0) + 1
    SampleCounterText:SetText("Logins: " .. SampleCounterLogins)
  elseif event == "PLAYER_ENTERING_WORLD" then
    SampleLib_Print("SampleCounter: login " .. SampleCounterLogins)
  end
end
