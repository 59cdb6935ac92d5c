-- Seconds an error line stays before it fades.
UIERRORS_HOLD_TIME = 5

function UIErrorsFrame_OnLoad()
  this:RegisterEvent("UI_ERROR_MESSAGE")
  this:RegisterEvent("UI_INFO_MESSAGE")
end

function UIErrorsFrame_OnEvent()
  if event == "UI_ERROR_MESSAGE" then
    this:AddMessage(arg1, 1, 0.1, 0.1, 1, UIERRORS_HOLD_TIME)
  elseif event == "UI_INFO_MESSAGE" then
    this:AddMessage(arg1, 1, 1, 0, 1, UIERRORS_HOLD_TIME)
  end
end
