-- The trade-skill window: each row shows the list's entry of its id; a header row
-- toggles its group, a recipe row selects it; Create makes the selected recipe (the
-- first one when none is selected).

TRADESKILLFRAME_ROWS = 8

function TradeSkillFrame_OnLoad()
  this:RegisterEvent("TRADE_SKILL_SHOW")
  this:RegisterEvent("TRADE_SKILL_UPDATE")
  this:RegisterEvent("TRADE_SKILL_CLOSE")
end

function TradeSkillFrame_OnEvent()
  if event == "TRADE_SKILL_SHOW" then
    TradeSkillFrame_Update()
    TradeSkillFrame:Show()
  elseif event == "TRADE_SKILL_UPDATE" then
    TradeSkillFrame_Update()
  elseif event == "TRADE_SKILL_CLOSE" then
    TradeSkillFrame:Hide()
  end
end

function TradeSkillFrame_Update()
  TradeSkillFrameTitle:SetText(GetTradeSkillLine())
  RecipeList_Update("TradeSkillRow", TRADESKILLFRAME_ROWS, GetNumTradeSkills(), GetTradeSkillInfo)
end

function TradeSkillRow_OnClick(index)
  local _, kind, _, expanded = GetTradeSkillInfo(index)
  RecipeList_Click(index, kind, expanded, CollapseTradeSkillSubClass, ExpandTradeSkillSubClass, SelectTradeSkill)
end

function TradeSkillFrame_Create()
  local index = GetTradeSkillSelectionIndex()
  if index == 0 then
    index = GetFirstTradeSkill()
  end
  if index > 0 then
    DoTradeSkill(index)
  end
end
