-- The world map: the list shows the continents (world view) or the selected
-- continent's zones; the title names the map, its overlays and the player's dot
-- follow the selection.

WORLDMAP_BUTTONS = 4
WORLDMAP_PICTURE_SCALE = 0.5  -- of the 1002 x 668 picture

function WorldMapFrame_OnLoad()
  this:RegisterEvent("WORLD_MAP_UPDATE")
  WorldMapZoomOutButtonText:SetText("Zoom out")
end

function WorldMapFrame_OnEvent()
  if event == "WORLD_MAP_UPDATE" and WorldMapFrame:IsShown() then
    WorldMapFrame_Update()
  end
end

function ToggleWorldMap()
  if WorldMapFrame:IsShown() then
    WorldMapFrame:Hide()
  else
    SetMapToCurrentZone()
    WorldMapFrame:Show()
    WorldMapFrame_Update()
  end
end

-- The names of the list: the continents, or the zones of the selected continent.
function WorldMapFrame_ListNames()
  local continent = GetCurrentMapContinent()
  if continent == 0 then
    return { GetMapContinents() }
  end
  return { GetMapZones(continent) }
end

function WorldMapFrame_Update()
  local names = WorldMapFrame_ListNames()
  local continent, zone = GetCurrentMapContinent(), GetCurrentMapZone()
  if continent == 0 then
    WorldMapFrameTitle:SetText("World")
  elseif zone == 0 then
    local continents = { GetMapContinents() }
    WorldMapFrameTitle:SetText(continents[continent] or "")
  else
    WorldMapFrameTitle:SetText(names[zone] or "")
  end
  for index = 1, WORLDMAP_BUTTONS do
    local button = getglobal("WorldMapZoneButton" .. index)
    if names[index] and GetCurrentMapZone() == 0 then
      getglobal("WorldMapZoneButton" .. index .. "Text"):SetText(names[index])
      button:Show()
    else
      button:Hide()
    end
  end
  if GetNumMapOverlays() > 0 then
    local path, width, height, x, y = GetMapOverlayInfo(1)
    WorldMapOverlay1:SetTexture(path)
    WorldMapOverlay1:SetWidth(width * WORLDMAP_PICTURE_SCALE)
    WorldMapOverlay1:SetHeight(height * WORLDMAP_PICTURE_SCALE)
    WorldMapOverlay1:SetPoint("TOPLEFT", "WorldMapPicture", "TOPLEFT", x * WORLDMAP_PICTURE_SCALE,
      -y * WORLDMAP_PICTURE_SCALE)
    WorldMapOverlay1:Show()
  else
    WorldMapOverlay1:Hide()
  end
  WorldMapFrame_UpdatePlayer()
end

function WorldMapFrame_UpdatePlayer()
  local x, y = GetPlayerMapPosition("player")
  if x == 0 and y == 0 then
    WorldMapPlayer:Hide()
    return
  end
  WorldMapPlayer:SetPoint("CENTER", "WorldMapPicture", "TOPLEFT", x * 501, -y * 334)
  WorldMapPlayer:Show()
end

function WorldMapZoneButton_OnClick(id)
  local continent = GetCurrentMapContinent()
  if continent == 0 then
    SetMapZoom(id)
  else
    SetMapZoom(continent, id)
  end
end

function WorldMapZoomOutButton_OnClick()
  if GetCurrentMapZone() > 0 then
    SetMapZoom(GetCurrentMapContinent())
  else
    SetMapZoom(0)
  end
end
