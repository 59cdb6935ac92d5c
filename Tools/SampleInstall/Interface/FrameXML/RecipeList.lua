-- What the trade-skill and craft windows' rows do alike: a header row shows the gold
-- band and no count, a recipe row how often the bags allow it; a click on a header
-- collapses or expands its group, one on a recipe selects it.

-- Fills the rows named prefix .. 1 to prefix .. rows for a list of count entries;
-- info(index) gives an entry's name, kind and count.
function RecipeList_Update(prefix, rows, count, info)
  for index = 1, rows do
    local row = getglobal(prefix .. index)
    if index <= count then
      local name, kind, available = info(index)
      getglobal(prefix .. index .. "Name"):SetText(name or "")
      if kind == "header" then
        getglobal(prefix .. index .. "Band"):Show()
        getglobal(prefix .. index .. "Count"):SetText("")
      else
        getglobal(prefix .. index .. "Band"):Hide()
        getglobal(prefix .. index .. "Count"):SetText("[" .. available .. "]")
      end
      row:Show()
    else
      row:Hide()
    end
  end
end

-- A click on the row of an index whose entry is of kind (expanded: its group is open).
function RecipeList_Click(index, kind, expanded, collapse, expand, select)
  if kind == "header" then
    if expanded then
      collapse(index)
    else
      expand(index)
    end
  else
    select(index)
  end
end
