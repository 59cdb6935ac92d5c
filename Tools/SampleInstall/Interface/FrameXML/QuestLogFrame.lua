-- The quest log: headers in gold with "+" while collapsed, quests indented with their
-- level; the selected quest highlighted, its objectives and description below the list.

QUESTLOG_ROWS = 10
QUEST_MONSTERS_KILLED = QUEST_MONSTERS_KILLED or "%s slain: %d/%d"
QUEST_OBJECTS_FOUND = QUEST_OBJECTS_FOUND or "%s: %d/%d"
QUEST_ITEMS_NEEDED = QUEST_ITEMS_NEEDED or "%s: %d/%d"
QUEST_FACTION_NEEDED = QUEST_FACTION_NEEDED or "%s: %s / %s"
ERR_QUEST_FAILED_S = ERR_QUEST_FAILED_S or "%s failed."

function QuestLogFrame_Toggle()
  if QuestLogFrame:IsShown() then
    QuestLogFrame:Hide()
  else
    QuestLogFrame:Show()
  end
end

function QuestLogFrame_OnLoad()
  this:RegisterEvent("QUEST_LOG_UPDATE")
end

function QuestLogFrame_OnEvent()
  if event == "QUEST_LOG_UPDATE" and QuestLogFrame:IsShown() then
    QuestLogFrame_Update()
  end
end

function QuestLogFrame_Update()
  local count = GetNumQuestLogEntries()
  -- The first quest is selected when nothing is.
  if GetQuestLogSelection() == 0 then
    for index = 1, count do
      local title, level, kind, header = GetQuestLogTitle(index)
      if not header then
        SelectQuestLogEntry(index)
        break
      end
    end
  end
  local selected = GetQuestLogSelection()
  for index = 1, QUESTLOG_ROWS do
    local row = getglobal("QuestLogTitle" .. index)
    local text = getglobal("QuestLogTitle" .. index .. "Text")
    if index == selected then
      getglobal("QuestLogTitle" .. index .. "Highlight"):Show()
    else
      getglobal("QuestLogTitle" .. index .. "Highlight"):Hide()
    end
    if index <= count then
      local title, level, kind, header, collapsed = GetQuestLogTitle(index)
      if header then
        text:SetText((collapsed and "+ " or "- ") .. (title or ""))
      else
        text:SetText("    [" .. level .. "] " .. (title or "..."))
      end
      row:Show()
    else
      row:Hide()
    end
  end
  local lines = ""
  for index = 1, GetNumQuestLeaderBoards() do
    local text, kind, finished = GetQuestLogLeaderBoard(index)
    lines = lines .. (text or "") .. (finished and " (done)" or "") .. "\n"
  end
  QuestLogObjectives:SetText(lines)
  local description = GetQuestLogQuestText()
  QuestLogDescription:SetText(description or "")
end

function QuestLogTitle_OnClick()
  local index = this:GetID()
  local title, level, kind, header, collapsed = GetQuestLogTitle(index)
  if header then
    if collapsed then
      ExpandQuestHeader(index)
    else
      CollapseQuestHeader(index)
    end
  else
    SelectQuestLogEntry(index)
    QuestLogFrame_Update()
  end
end
