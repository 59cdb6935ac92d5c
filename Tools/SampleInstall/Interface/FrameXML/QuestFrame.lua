-- The quest window: one frame for the greeting, the details, the progress and the
-- reward; each state shows its texts and the buttons that fit it.

QuestFrame_state = nil

function QuestFrame_OnLoad()
  this:RegisterEvent("QUEST_GREETING")
  this:RegisterEvent("QUEST_DETAIL")
  this:RegisterEvent("QUEST_PROGRESS")
  this:RegisterEvent("QUEST_COMPLETE")
  this:RegisterEvent("QUEST_FINISHED")
  this:RegisterEvent("QUEST_ITEM_UPDATE")
  QuestFrameAcceptButtonText:SetText("Accept")
  QuestFrameCompleteButtonText:SetText("Complete")
  QuestFrameDeclineButtonText:SetText("Decline")
end

function QuestFrame_OnEvent()
  if event == "QUEST_FINISHED" then
    QuestFrame_state = nil
    QuestFrame:Hide()
    return
  end
  if event ~= "QUEST_ITEM_UPDATE" then
    QuestFrame_state = event
  end
  QuestFrame_Update()
  QuestFrame:Show()
end

local function QuestFrame_ShowButton(name, text)
  local button = getglobal(name)
  if text then
    getglobal(name .. "Text"):SetText(text)
    button:Show()
  else
    button:Hide()
  end
end

local function QuestFrame_Money(label, copper)
  if copper and copper > 0 then
    return label .. MoneyFrame_Text(copper)
  end
  return ""
end

function QuestFrame_Update()
  local state = QuestFrame_state
  local greeting = state == "QUEST_GREETING"
  QuestFrameTitleText:SetText(greeting and "" or GetTitleText())
  QuestFrameObjectiveText:SetText("")
  QuestFrameRewardText:SetText("")
  if greeting then
    QuestFrameMainText:SetText(GetGreetingText())
  elseif state == "QUEST_DETAIL" then
    QuestFrameMainText:SetText(GetQuestText())
    QuestFrameObjectiveText:SetText(GetObjectiveText())
    QuestFrameRewardText:SetText(QuestFrame_Money("Reward: ", GetRewardMoney()))
  elseif state == "QUEST_PROGRESS" then
    QuestFrameMainText:SetText(GetProgressText())
  else
    QuestFrameMainText:SetText(GetRewardText())
    QuestFrameRewardText:SetText(QuestFrame_Money("Reward: ", GetRewardMoney()))
  end
  local available, active = GetNumAvailableQuests(), GetNumActiveQuests()
  for id = 1, 4 do
    local title = nil
    if greeting and id <= available then
      title = GetAvailableTitle(id)
    elseif greeting and id <= available + active then
      title = GetActiveTitle(id - available)
    end
    QuestFrame_ShowButton("QuestTitleButton" .. id, title)
  end
  for id = 1, 2 do
    local name = nil
    if state == "QUEST_COMPLETE" and id <= GetNumQuestChoices() then
      name = GetQuestItemInfo("choice", id)
      if not name or name == "" then
        name = "Choice " .. id
      end
    end
    QuestFrame_ShowButton("QuestChoiceButton" .. id, name)
  end
  QuestFrame_ShowButton("QuestFrameAcceptButton", state == "QUEST_DETAIL" and "Accept" or nil)
  local completable = state == "QUEST_PROGRESS" and IsQuestCompletable()
  QuestFrame_ShowButton("QuestFrameCompleteButton", completable and "Complete" or nil)
  QuestFrame_ShowButton("QuestFrameDeclineButton", greeting and "Goodbye" or "Decline")
end

function QuestFrame_Click(name, id)
  if name == "QuestFrameAcceptButton" then
    AcceptQuest()
  elseif name == "QuestFrameCompleteButton" then
    CompleteQuest()
  elseif name == "QuestFrameDeclineButton" then
    if QuestFrame_state == "QUEST_GREETING" then
      CloseQuest()
    else
      DeclineQuest()
    end
  elseif string.find(name, "QuestChoiceButton") then
    GetQuestReward(id)
  elseif string.find(name, "QuestTitleButton") then
    local available = GetNumAvailableQuests()
    if id <= available then
      SelectAvailableQuest(id)
    else
      SelectActiveQuest(id - available)
    end
  end
end
