-- The trainer window: ten rows of the sorted list, every kind of service shown
-- (learned ones too), the selection kept on a service.

CLASSTRAINER_ROWS = 10
CLASSTRAINER_COLOURS = {
  header = {1, 0.82, 0},
  available = {0.1, 0.9, 0.1},
  unavailable = {0.9, 0.1, 0.1},
  used = {0.2, 0.3, 1},
}

function ClassTrainerFrame_OnLoad()
  this:RegisterEvent("TRAINER_SHOW")
  this:RegisterEvent("TRAINER_UPDATE")
  this:RegisterEvent("TRAINER_CLOSED")
end

function ClassTrainerFrame_OnEvent()
  if event == "TRAINER_SHOW" then
    SetTrainerServiceTypeFilter("all")
    -- The first service rather than its header.
    SelectTrainerService(2)
    ClassTrainerFrame_Update()
    ClassTrainerFrame:Show()
  elseif event == "TRAINER_UPDATE" then
    ClassTrainerFrame_Update()
  elseif event == "TRAINER_CLOSED" then
    ClassTrainerFrame:Hide()
  end
end

function ClassTrainerFrame_Update()
  local count = GetNumTrainerServices()
  for index = 1, CLASSTRAINER_ROWS do
    local row = getglobal("ClassTrainerSkill" .. index)
    if index <= count then
      local name, rank, kind = GetTrainerServiceInfo(index)
      local colour = CLASSTRAINER_COLOURS[kind] or CLASSTRAINER_COLOURS.unavailable
      getglobal("ClassTrainerSkill" .. index .. "Mark"):SetVertexColor(colour[1], colour[2], colour[3])
      getglobal("ClassTrainerSkill" .. index .. "Name"):SetText(name or "")
      row:Show()
    else
      row:Hide()
    end
  end
end

function ClassTrainerFrame_Select(index)
  SelectTrainerService(index)
end

function ClassTrainerFrame_Train()
  local index = GetTrainerSelectionIndex()
  if index > 0 then
    BuyTrainerService(index)
  end
end
