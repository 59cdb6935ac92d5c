-- The status dialog: the program opens it at each network step with the button to
-- show ("CANCEL" while a step runs, "OKAY" when it failed) and the step's text.

function StatusDialog_Open(button, text)
  StatusDialogButton:SetText(getglobal(button) or button)
  StatusDialog.button = button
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

-- Either button ends the dialog; the program cancels what runs or acknowledges the failure.
function StatusDialog_OnClick()
  StatusDialog:Hide()
  StatusDialogClick()
end

function StatusDialog_OnKeyDown()
  if arg1 == "ENTER" or arg1 == "ESCAPE" then
    StatusDialog_OnClick()
  elseif arg1 == "PRINTSCREEN" then
    Screenshot()
  end
end
