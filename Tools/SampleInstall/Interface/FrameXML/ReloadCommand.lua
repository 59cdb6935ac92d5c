-- "/reload" (or "/rl") loads the interface again: the frames are made anew from the
-- files, moved frames go back where the player left them.
SlashCmdList = SlashCmdList or {}
SLASH_RELOAD1, SLASH_RELOAD2 = "/reload", "/rl"
SlashCmdList["RELOAD"] = function() ReloadUI() end
