-- The add-on screen over the character list: every installed add-on with its title
-- and state, eight rows at a time, scrolled by the wheel or the scroll bar. A click
-- on a row turns the add-on on or off; OK keeps the choice for the account, Cancel
-- goes back to what was kept.

ADDONS = "AddOns"
ADDON_ENABLED = "on"
ADDON_DISABLED = "off"
ADDON_INTERFACE_VERSION = "out of date"
ADDON_MISSING = "missing"
ADDON_DEPENDENCY = "needs an add-on that cannot load"
ADDON_NONE = "No add-ons are installed"

ADDON_ROWS = 8
-- The add-ons above the first row shown.
AddOns_offset = 0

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
  AddOns_offset = 0
  AddOnsFrame_Update()
end

function AddOnsFrame_Update()
  local count = GetNumAddOns()
  if count == 0 then
    AddOnsEmpty:Show()
  else
    AddOnsEmpty:Hide()
  end
  -- The bar's range follows the list; setting it clamps the offset and calls back.
  local last = math.max(count - ADDON_ROWS, 0)
  AddOns_offset = math.min(AddOns_offset, last)
  AddOnsScrollBar:SetMinMaxValues(0, last)
  AddOnsScrollBar:SetValue(AddOns_offset)
  for i = 1, ADDON_ROWS do
    local row = getglobal("AddOnsEntry" .. i)
    local index = AddOns_offset + i
    if index <= count then
      row:SetText(AddOns_RowText(GetAddOnInfo(index)))
      row:Show()
    else
      row:Hide()
    end
  end
end

-- The scroll bar moved (dragged, clicked, or set by the wheel or an update).
function AddOnsScrollBar_OnValueChanged()
  local offset = math.floor(this:GetValue() + 0.5)
  if offset ~= AddOns_offset then
    AddOns_offset = offset
    AddOnsFrame_Update()
  end
end

-- The wheel over the list moves it one row.
function AddOnsFrame_OnMouseWheel(delta)
  AddOnsScrollBar:SetValue(AddOns_offset - delta)
end

function AddOnsEntry_OnClick()
  local index = AddOns_offset + this:GetID()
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
