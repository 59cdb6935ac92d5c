-- The guild registrar's window: the charter offer.

function GuildRegistrarFrame_OnLoad()
  this:RegisterEvent("GUILD_REGISTRAR_SHOW")
  this:RegisterEvent("GUILD_REGISTRAR_CLOSED")
end

function GuildRegistrarFrame_OnEvent()
  if event == "GUILD_REGISTRAR_SHOW" then
    GuildRegistrarFrameText:SetText("Guild charter: " .. MoneyFrame_Text(GetGuildCharterCost()))
    GuildRegistrarFrame:Show()
  else
    GuildRegistrarFrame:Hide()
  end
end
