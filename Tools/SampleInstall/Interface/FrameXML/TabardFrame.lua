-- The tabard designer's window: the model shows the player in the design, and each
-- row steps one of its five choices.

TABARDFRAME_ROWS = { "Emblem", "EmblemColor", "Border", "BorderColor", "Background" }
TABARDFRAME_LABELS = { "Emblem", "Emblem colour", "Border", "Border colour", "Background" }

function TabardFrame_OnLoad()
  this:RegisterEvent("OPEN_TABARD_FRAME")
  this:RegisterEvent("CLOSE_TABARD_FRAME")
  for index, name in ipairs(TABARDFRAME_ROWS) do
    local row = "TabardFrame" .. name .. "Row"
    getglobal(row .. "Label"):SetText(TABARDFRAME_LABELS[index])
    getglobal(row .. "PrevText"):SetText("<")
    getglobal(row .. "NextText"):SetText(">")
  end
end

function TabardFrame_OnEvent()
  if event == "OPEN_TABARD_FRAME" then
    TabardFrameCost:SetText("Tabard: " .. MoneyFrame_Text(GetTabardCreationCost()))
    TabardFrame:Show()
    TabardModel:SetUnit("player")
    TabardModel:InitializeTabardColors()
    TabardFrame_UpdateEmblem()
  else
    TabardFrame:Hide()
  end
end

function TabardFrame_UpdateEmblem()
  TabardModel:GetUpperEmblemTexture("TabardFrameUpperEmblem")
  TabardModel:GetLowerEmblemTexture("TabardFrameLowerEmblem")
end

function TabardFrame_Cycle(variation, delta)
  TabardModel:CycleVariation(variation, delta)
  TabardFrame_UpdateEmblem()
end
