-- The NPC conversation: its greeting, then one line per option, available quest and
-- active quest, in that order; each line remembers what a click on it selects.

GOSSIPFRAME_LINES = 12
GossipFrame_lines = {}

function GossipFrame_OnLoad()
  this:RegisterEvent("GOSSIP_SHOW")
  this:RegisterEvent("GOSSIP_CLOSED")
  GossipFrameCloseButtonText:SetText("Goodbye")
end

function GossipFrame_OnEvent()
  if event == "GOSSIP_SHOW" then
    GossipFrame_Update()
    GossipFrame:Show()
  elseif event == "GOSSIP_CLOSED" then
    GossipFrame_closed = 1
    GossipFrame:Hide()
    GossipFrame_closed = nil
  end
end

-- Adds (kind, index) lines for the pairs a gossip function returned: text first.
local function GossipFrame_AddPairs(kind, ...)
  local index = 1
  for i = 1, arg.n, 2 do
    table.insert(GossipFrame_lines, {kind = kind, index = index, text = arg[i]})
    index = index + 1
  end
end

function GossipFrame_Update()
  GossipGreetingText:SetText(GetGossipText())
  GossipFrame_lines = {}
  GossipFrame_AddPairs("option", GetGossipOptions())
  GossipFrame_AddPairs("available", GetGossipAvailableQuests())
  GossipFrame_AddPairs("active", GetGossipActiveQuests())
  for id = 1, GOSSIPFRAME_LINES do
    local button = getglobal("GossipTitleButton" .. id)
    local line = GossipFrame_lines[id]
    if line then
      getglobal("GossipTitleButton" .. id .. "Text"):SetText(line.text)
      button:Show()
    else
      button:Hide()
    end
  end
end

function GossipFrame_Select(id)
  if id == 0 then
    CloseGossip()
    return
  end
  local line = GossipFrame_lines[id]
  if not line then
    return
  end
  if line.kind == "option" then
    SelectGossipOption(line.index)
  elseif line.kind == "available" then
    SelectGossipAvailableQuest(line.index)
  else
    SelectGossipActiveQuest(line.index)
  end
end

-- Hidden by the player (Escape, or a panel taking its place), the window ends the
-- interaction as its own close would; hidden at GOSSIP_CLOSED, it is over already.
function GossipFrame_OnHide()
  if not GossipFrame_closed then
    CloseGossip()
  end
end
