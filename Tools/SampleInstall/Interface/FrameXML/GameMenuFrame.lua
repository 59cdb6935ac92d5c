-- Escape and the game menu: Escape stops a cast or a spell's aiming first, then
-- closes a clicked link's tooltip, then the open panels one at a time, the last
-- opened first; with none open it shows the game menu (Log Out, Exit Game, Return
-- to Game), and hides it again.
-- The logout's wait shows its own box with a Cancel.

-- The panels, their open order and CloseTopPanel are in UIParent.lua.

function ToggleGameMenu()
  if SpellStopTargeting() or SpellStopCasting() then
    return
  end
  -- A clicked link's tooltip stays until closed: Escape closes it first.
  if GameTooltip:IsVisible() and GameTooltip:IsOwned(ItemRefAnchor) then
    GameTooltip:Hide()
  elseif GameMenuFrame:IsVisible() then
    GameMenuFrame:Hide()
  elseif LogoutFrame:IsVisible() then
    LogoutFrame_Cancel()
  elseif not CloseTopPanel() then
    GameMenuFrame:Show()
  end
end

function LogoutFrame_OnEvent()
  if event == "PLAYER_CAMPING" then
    LogoutFrameText:SetText(LOGGING_OUT)
  else
    LogoutFrameText:SetText(QUITTING)
  end
  LogoutFrame:Show()
end

function LogoutFrame_Cancel()
  CancelLogout()
  LogoutFrame:Hide()
end
