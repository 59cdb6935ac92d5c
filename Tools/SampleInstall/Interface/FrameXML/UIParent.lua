-- A key pressed over the world: the command bound to it, if any (arg1 is the key).
function UIParent_OnKeyDown()
  local action = GetBindingAction(arg1)
  if action ~= "" then
    RunBinding(action)
  end
end
