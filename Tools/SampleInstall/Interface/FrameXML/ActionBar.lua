-- The action bar: each button shows the action of its id and follows its changes.

function ActionButton_OnLoad()
  this:RegisterForDrag("LeftButton")
  this:RegisterEvent("ACTIONBAR_SLOT_CHANGED")
  this:RegisterEvent("UPDATE_BONUS_ACTIONBAR")
  -- A macro's icon comes with the macros, which a login reads after the buttons.
  this:RegisterEvent("UPDATE_MACROS")
  ActionButton_Update()
end

function ActionButton_Update()
  if event == "ACTIONBAR_SLOT_CHANGED" and arg1 ~= this:GetID() then
    return
  end
  local icon = getglobal(this:GetName() .. "Icon")
  local texture = GetActionTexture(this:GetID())
  if texture then
    icon:SetTexture(texture)
    icon:Show()
  else
    icon:Hide()
  end
end
