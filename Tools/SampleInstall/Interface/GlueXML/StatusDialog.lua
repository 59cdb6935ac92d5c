-- The status dialog: the program opens it at each network step with the button to
-- show ("CANCEL" while a step runs, "OKAY" when it failed) and the step's text.

function StatusDialog_Open(button, text)
  StatusDialogButton:SetText(getglobal(button) or button)
  StatusDialog.button = button
  -- What was to follow the dialog on show goes with it.
  StatusDialog.afterOkay = nil
  StatusDialogText:SetText(text or "")
  StatusDialog:Show()
end

function StatusDialog_OnLoad()
  this:RegisterEvent("OPEN_STATUS_DIALOG")
  this:RegisterEvent("UPDATE_STATUS_DIALOG")
  this:RegisterEvent("CLOSE_STATUS_DIALOG")
end

function StatusDialog_OnEvent()
  if event == "OPEN_STATUS_DIALOG" then
    StatusDialog_Open(arg1, arg2)
  elseif event == "UPDATE_STATUS_DIALOG" then
    if arg1 and arg1 ~= "" then
      StatusDialogText:SetText(arg1)
    end
  elseif event == "CLOSE_STATUS_DIALOG" then
    StatusDialog:Hide()
  end
end

-- Whether a failure is on show, waiting for the player's OK.
function StatusDialog_ShowsFailure()
  return StatusDialog:IsShown() and StatusDialog.button == "OKAY"
end

-- Runs func once the failure on show is acknowledged (a later dialog drops it).
function StatusDialog_AfterOkay(func)
  StatusDialog.afterOkay = func
end

-- Either button ends the dialog; the program cancels what runs or acknowledges the failure.
function StatusDialog_OnClick()
  local after = StatusDialog.afterOkay
  StatusDialog.afterOkay = nil
  StatusDialog:Hide()
  StatusDialogClick()
  if after then
    after()
  end
end

function StatusDialog_OnKeyDown()
  if arg1 == "ENTER" or arg1 == "ESCAPE" then
    StatusDialog_OnClick()
  elseif arg1 == "PRINTSCREEN" then
    Screenshot()
  end
end
