-- The flight master's window: the picture and one button per node, coloured by type.

TAXI_BUTTONS = 4
TAXI_MAP_SIZE = 384
TAXI_NODE_COLOURS = {
  CURRENT = { 0.2, 1, 0.2 },
  REACHABLE = { 1, 0.9, 0.1 },
  DISTANT = { 0.6, 0.6, 0.6 },
  NONE = { 0.9, 0.2, 0.2 },
}

function TaxiFrame_OnLoad()
  this:RegisterEvent("TAXIMAP_OPENED")
  this:RegisterEvent("TAXIMAP_CLOSED")
end

function TaxiFrame_OnEvent()
  if event == "TAXIMAP_OPENED" then
    TaxiFrame:Show()
    TaxiFrame_Update()
  elseif event == "TAXIMAP_CLOSED" then
    TaxiFrame:Hide()
  end
end

function TaxiFrame_Update()
  SetTaxiMap(TaxiMap)
  TaxiMap:SetTexCoord(TaxiGetTexCoords())
  SetTaxiRoute()
  TaxiFrameTitle:SetText("Flight Master")
  local names = ""
  for index = 1, TAXI_BUTTONS do
    local button = getglobal("TaxiButton" .. index)
    if index <= NumTaxiNodes() then
      local x, y = TaxiNodePosition(index)
      local colour = TAXI_NODE_COLOURS[TaxiNodeGetType(index)] or TAXI_NODE_COLOURS.NONE
      getglobal("TaxiButton" .. index .. "Icon"):SetVertexColor(colour[1], colour[2], colour[3])
      button:ClearAllPoints()
      button:SetPoint("CENTER", "TaxiMap", "BOTTOMLEFT", x * TAXI_MAP_SIZE, y * TAXI_MAP_SIZE)
      button:Show()
      names = names .. index .. ": " .. TaxiNodeName(index) .. " (" .. TaxiNodeCost(index) .. ")  "
    else
      button:Hide()
    end
  end
  TaxiFrameNodes:SetText(names)
end
