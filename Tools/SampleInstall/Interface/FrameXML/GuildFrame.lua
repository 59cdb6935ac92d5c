-- The guild roster: five lines of members in the roster's order; a click selects a
-- member, whose notes show below them and whose public note Note sets.

GUILDFRAME_LINES = 5

function GuildFrame_OnLoad()
  this:RegisterEvent("GUILD_ROSTER_SHOW")
end

function GuildFrame_OnShow()
  SetGuildRosterShowOffline(1)
  GuildRoster()
  GuildFrame_Update()
end

function ToggleGuildFrame()
  if GuildFrame:IsVisible() then
    GuildFrame:Hide()
  else
    GuildFrame:Show()
  end
end

function GuildFrame_Update()
  GuildFrameMotd:SetText(GetGuildRosterMOTD() or "")
  local count = GetNumGuildMembers()
  local selected = GetGuildRosterSelection()
  for index = 1, GUILDFRAME_LINES do
    local line = getglobal("GuildRosterLine" .. index)
    local name, rank, rankIndex, level, class, zone, group, note, officerNote, online = GetGuildRosterInfo(index)
    if index <= count and name then
      local where = zone or ""
      if not online then
        local years, months, days, hours = GetGuildRosterLastOnline(index)
        where = (years or 0) .. "y " .. (months or 0) .. "m " .. (days or 0) .. "d " .. (hours or 0) .. "h"
      end
      getglobal("GuildRosterLine" .. index .. "Text"):SetText(name .. "  " .. (rank or "") .. "  " .. level .. "  " .. where)
      if index == selected then
        getglobal("GuildRosterLine" .. index .. "Selected"):Show()
      else
        getglobal("GuildRosterLine" .. index .. "Selected"):Hide()
      end
      line:Show()
    else
      line:Hide()
    end
  end
  GuildFrame_UpdateNotes(selected)
end

-- The selected member's notes; the officer note only for a rank that may read it.
function GuildFrame_UpdateNotes(selected)
  local note, officerNote
  if selected > 0 then
    local _
    _, _, _, _, _, _, _, note, officerNote = GetGuildRosterInfo(selected)
  end
  GuildFramePublicNoteLabel:SetText(selected > 0 and "Note:" or "")
  GuildFramePublicNoteText:SetText(note or "")
  if selected > 0 and CanViewOfficerNote() then
    GuildFrameOfficerNoteLabel:SetText("Officer note:")
    GuildFrameOfficerNoteText:SetText(officerNote or "")
  else
    GuildFrameOfficerNoteLabel:SetText("")
    GuildFrameOfficerNoteText:SetText("")
  end
end

-- A click on a line selects its member (a click on the selected one keeps it).
function GuildRosterLine_OnClick()
  SetGuildRosterSelection(this:GetID())
  GuildFrame_Update()
end

-- Note: the selected member's public note becomes "Healer".
function GuildFrameNote_OnClick()
  local selected = GetGuildRosterSelection()
  if selected > 0 then
    GuildRosterSetPublicNote(selected, "Healer")
  end
end
