-- The add-on screen over the character list: every installed add-on with its title
-- and state. A click on a row turns the add-on on or off; OK keeps the choice for
-- the account, Cancel goes back to what was kept.

ADDONS = "AddOns"
ADDON_ENABLED = "on"
ADDON_DISABLED = "off"
ADDON_INTERFACE_VERSION = "out of date"
ADDON_MISSING = "missing"
ADDON_DEPENDENCY = "needs an add-on that cannot load"
ADDON_NONE = "No add-ons are installed"

ADDON_ROWS = 8

-- "title - state"; the state says why an enabled add-on would not load.
function AddOns_RowText(name, title, notes, enabled, loadable, reason)
  local text = string.gsub(title or name, "^%s+", "")
  local state = ADDON_ENABLED
  if not enabled then
    state = ADDON_DISABLED
  elseif not loadable then
    state = getglobal("ADDON_" .. (reason or "")) or ADDON_DEPENDENCY
  end
  return text .. " - " .. state
end

function AddOnsFrame_OnShow()
  LoadAddOns()
  AddOnsFrame_Update()
end

function AddOnsFrame_Update()
  local count = GetNumAddOns()
  if count == 0 then
    AddOnsEmpty:Show()
  else
    AddOnsEmpty:Hide()
  end
  for i = 1, ADDON_ROWS do
    local row = getglobal("AddOnsEntry" .. i)
    if i <= count then
      row:SetText(AddOns_RowText(GetAddOnInfo(i)))
      row:Show()
    else
      row:Hide()
    end
  end
end

function AddOnsEntry_OnClick()
  local index = this:GetID()
  local _, _, _, enabled = GetAddOnInfo(index)
  if enabled then
    DisableAddOn(index)
  else
    EnableAddOn(index)
  end
  AddOnsFrame_Update()
end

function AddOnsFrame_Okay()
  SaveAddOns()
  AddOnsFrame:Hide()
end

function AddOnsFrame_Cancel()
  ResetAddOns()
  AddOnsFrame:Hide()
end

function AddOnsFrame_OnKeyDown()
  if arg1 == "ENTER" then
    AddOnsFrame_Okay()
  elseif arg1 == "ESCAPE" then
    AddOnsFrame_Cancel()
  elseif arg1 == "PRINTSCREEN" then
    Screenshot()
  end
end
