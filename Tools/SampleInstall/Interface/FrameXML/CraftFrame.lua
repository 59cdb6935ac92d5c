-- The craft window: each row shows the list's entry of its id; a header row toggles
-- its skill line, a spell row selects it; the button makes the selected spell (the
-- first one when none is selected) and is labelled by the craft type's token.

CRAFTFRAME_ROWS = 8

function CraftFrame_OnLoad()
  this:RegisterEvent("CRAFT_SHOW")
  this:RegisterEvent("CRAFT_UPDATE")
  this:RegisterEvent("CRAFT_CLOSE")
end

function CraftFrame_OnEvent()
  if event == "CRAFT_SHOW" then
    CraftFrame_Update()
    CraftFrame:Show()
  elseif event == "CRAFT_UPDATE" then
    CraftFrame_Update()
  elseif event == "CRAFT_CLOSE" then
    CraftFrame:Hide()
  end
end

-- A row's name, kind and count (GetCraftInfo gives the rank second).
local function RowInfo(index)
  local name, _, kind, available = GetCraftInfo(index)
  return name, kind, available
end

function CraftFrame_Update()
  CraftFrameTitle:SetText(GetCraftName() or "")
  CraftCreateButtonText:SetText(getglobal(GetCraftButtonToken()) or GetCraftButtonToken())
  RecipeList_Update("CraftRow", CRAFTFRAME_ROWS, GetNumCrafts(), RowInfo)
end

function CraftRow_OnClick(index)
  local _, _, kind, _, expanded = GetCraftInfo(index)
  RecipeList_Click(index, kind, expanded, CollapseCraftSkillLine, ExpandCraftSkillLine, SelectCraft)
end

function CraftFrame_Create()
  local index = GetCraftSelectionIndex()
  if index == 0 and GetNumCrafts() > 0 then
    index = 1
  end
  if index > 0 then
    DoCraft(index)
  end
end
