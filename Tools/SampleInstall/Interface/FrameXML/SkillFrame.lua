-- The skill window: the skill lines under their categories with rank, maximum and
-- pending skill-ups; a click on a skill adds a skill-up, Accept sends them.

SKILL_LINES_SHOWN = 8

function SkillFrame_OnLoad()
  this:RegisterEvent("SKILL_LINES_CHANGED")
end

function ToggleSkillFrame()
  if SkillFrame:IsVisible() then
    SkillFrame:Hide()
  else
    SkillFrame:Show()
  end
end

function SkillLine_OnClick(index)
  local name, header, expanded = GetSkillLineInfo(index)
  if header and expanded then
    CollapseSkillHeader(index)
  elseif header then
    ExpandSkillHeader(index)
  else
    AddSkillUp(index)
  end
end

function SkillFrame_Update()
  local count = GetNumSkillLines()
  for index = 1, SKILL_LINES_SHOWN do
    local line = getglobal("SkillLine" .. index)
    local text = getglobal("SkillLine" .. index .. "Text")
    if index <= count then
      local name, header, expanded, rank, pending, bonus, maximum = GetSkillLineInfo(index)
      if header then
        text:SetText((expanded and "- " or "+ ") .. name)
        text:SetTextColor(1, 0.82, 0)
      else
        local shown = "  " .. name .. "  " .. (rank + pending) .. " / " .. maximum
        if pending > 0 then
          shown = shown .. "  (+" .. pending .. ")"
        end
        text:SetText(shown)
        text:SetTextColor(1, 1, 1)
      end
      line:Show()
    else
      line:Hide()
    end
  end
  SkillFramePoints:SetText("Skill points: " .. GetAdjustedSkillPoints())
end
