-- The guild registrar's window: the charter offer and the name of the guild it founds.

function GuildRegistrarFrame_OnLoad()
  this:RegisterEvent("GUILD_REGISTRAR_SHOW")
  this:RegisterEvent("GUILD_REGISTRAR_CLOSED")
end

function GuildRegistrarFrame_OnEvent()
  if event == "GUILD_REGISTRAR_SHOW" then
    GuildRegistrarFrameText:SetText("Guild charter: " .. MoneyFrame_Text(GetGuildCharterCost()))
    GuildRegistrarFrameEditBox:SetText("")
    GuildRegistrarFrame:Show()
    GuildRegistrarFrameEditBox:SetFocus()
  else
    GuildRegistrarFrame:Hide()
  end
end

-- The registrar checks the name and says what is wrong with it; the box keeps a
-- refused name for mending.
function GuildRegistrarFrame_Buy()
  if BuyGuildCharter(GuildRegistrarFrameEditBox:GetText()) then
    GuildRegistrarFrameEditBox:ClearFocus()
  end
end
