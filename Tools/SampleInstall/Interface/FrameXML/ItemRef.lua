-- A link's tooltip: an item link ("item:<id>:<enchant>:<property>:<seed>") clicked in
-- chat, or opened by the sample's key binding, shows the item's tooltip.
function SetItemRef(link)
	GameTooltip:SetOwner(ItemRefAnchor, "ANCHOR_BOTTOMRIGHT");
	GameTooltip:SetHyperlink(link);
end
