-- The talent window: the first tab's talents in its grid (by tier and column) with
-- their rank, an arrow from each talent's prerequisite (gold once met), the points
-- left to spend and each talent's tooltip; a click learns the next rank (the server
-- answers with the new rank's spell).

TALENT_BUTTONS = 3
TALENT_GRID_LEFT = 8
TALENT_GRID_TOP = -44
TALENT_COLUMN_WIDTH = 126
TALENT_TIER_HEIGHT = 48
TALENT_BUTTON_HEIGHT = 24
TALENT_ARROW_HEAD = 8

function ToggleTalentFrame()
  if TalentFrame:IsVisible() then
    TalentFrame:Hide()
  else
    TalentFrame:Show()
  end
end

-- The arrow over a talent from a prerequisite above it in the same column.
function TalentFrame_UpdateArrow(index, tier, column)
  local stem = getglobal("TalentButton" .. index .. "Arrow")
  local head = getglobal("TalentButton" .. index .. "ArrowHead")
  stem:Hide()
  head:Hide()
  local prereqTier, prereqColumn, met = GetTalentPrereqs(1, index)
  if not prereqTier or prereqColumn ~= column or prereqTier >= tier then
    return
  end
  stem:SetHeight((tier - prereqTier) * TALENT_TIER_HEIGHT - TALENT_BUTTON_HEIGHT - TALENT_ARROW_HEAD)
  local r, g, b = 0.5, 0.5, 0.5
  if met then
    r, g, b = 1, 0.82, 0
  end
  stem:SetVertexColor(r, g, b)
  head:SetVertexColor(r, g, b)
  stem:Show()
  head:Show()
end

function TalentFrame_Update()
  local name, icon, points = GetTalentTabInfo(1)
  TalentFrameTitle:SetText((name or "No talents") .. "  (" .. points .. " points)")
  TalentFramePoints:SetText("Talent points: " .. UnitCharacterPoints("player"))
  local count = GetNumTalents(1)
  for index = 1, TALENT_BUTTONS do
    local button = getglobal("TalentButton" .. index)
    if index <= count then
      local talent, texture, tier, column, rank, maximum = GetTalentInfo(1, index)
      getglobal("TalentButton" .. index .. "Text"):SetText((talent or "?") .. "  " .. rank .. "/" .. maximum)
      button:ClearAllPoints()
      button:SetPoint("TOPLEFT", "TalentFrame", "TOPLEFT", TALENT_GRID_LEFT + (column - 1) * TALENT_COLUMN_WIDTH,
                      TALENT_GRID_TOP - (tier - 1) * TALENT_TIER_HEIGHT)
      TalentFrame_UpdateArrow(index, tier, column)
      button:Show()
    else
      button:Hide()
    end
  end
end

function TalentButton_OnEnter()
  GameTooltip:SetOwner(this, "ANCHOR_RIGHT")
  GameTooltip:SetTalent(1, this:GetID())
end
