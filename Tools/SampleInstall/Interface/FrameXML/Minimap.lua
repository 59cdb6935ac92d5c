-- The minimap's zoom buttons and its ping mark.
MINIMAP_PING_SECONDS = 5
MINIMAP_SIZE = 138
local pingLeft = 0

function Minimap_OnLoad()
  this:RegisterEvent("MINIMAP_PING")
  this:RegisterEvent("MINIMAP_UPDATE_ZOOM")
end

function Minimap_Zoom(step)
  local zoom = Minimap:GetZoom() + step
  if zoom >= 0 and zoom < Minimap:GetZoomLevels() then
    Minimap:SetZoom(zoom)
  end
end

-- A click pings the spot under the mouse, as an offset from the map's centre.
function Minimap_OnClick()
  local x, y = GetCursorPosition()
  local cx, cy = Minimap:GetCenter()
  Minimap:PingLocation(x - cx, y - cy)
end

function Minimap_OnEvent()
  if event == "MINIMAP_PING" then
    -- arg2, arg3: the spot from the player as fractions of the map, right and up.
    MinimapPing:ClearAllPoints()
    MinimapPing:SetPoint("CENTER", "Minimap", "CENTER", arg2 * MINIMAP_SIZE, arg3 * MINIMAP_SIZE)
    MinimapPing:Show()
    pingLeft = MINIMAP_PING_SECONDS
  end
end

function Minimap_OnUpdate(elapsed)
  if pingLeft > 0 then
    pingLeft = pingLeft - elapsed
    if pingLeft <= 0 then
      MinimapPing:Hide()
    end
  end
end
