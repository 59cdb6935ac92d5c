#!/usr/bin/env python3
"""Enters the sample's world through the glue screens and opens the bags, buys and
sells at the merchant, opens the steward's bank and trades with the mirror.

  world_bags_trade_test.py KelClient SAMPLE TEST_SERVER [--keep DIR] [--case NAME]...

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does (Tools/TestServer/test_world_bags_trade.py carries the
sword beside the bag and bread of test_world_units.py). Keys and clicks go through the X test extension (xdotool, with
the sample's DefaultBindings.ktf), pictures are X window dumps (xwd):
- bags: B opens the backpack and the first bag, both drawn;
- merchant: with the bags open, V opens the merchant, a click on the first row buys
  (CMSG_BUY_ITEM with count 1, logged), its backpack slot fills and the money line
  at the bottom right changes; a right click on the sword's slot sells it (the
  server logs the sale) and the money line changes again; the apple sold back
  empties its slot and pays; before, at the merchant, the sword's tooltip names its
  sell price and the bread's says it has none;
- bank: the steward's banker option (mode steward_late, the steward found as
  world_quest_test.py finds it) opens the bank window;
- trade: in mode trade the mirror asks, the trade window is drawn, and its Trade
  button sends CMSG_ACCEPT_TRADE (the server logs its field);
- readme_trade: the README's way, a left click on the mirror selects it (the server
  logs the selection) and `script InitiateTrade("target")` on the console opens the
  trade window with both sides (the player's name and money, the mirror's name read
  back through the chat, its apples and money), whose Trade button sends
  CMSG_ACCEPT_TRADE.
"""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import glue_screens_test as glue  # noqa: E402
import sample_services  # noqa: E402
import sample_world  # noqa: E402
import world_display_test as world  # noqa: E402
import world_quest_test as quest  # noqa: E402

# The frames of Interface/FrameXML in the interface's 1024 x 768 units (y downwards).
BACKPACK = (1024 - 16 - 168, 768 - 24 - 188, 168, 188)  # ContainerFrame1, below the merchant
BAG = (1024 - 16 - 168 - 8 - 168, 768 - 24 - 188, 168, 188)  # ContainerFrame2, left of it


def backpack_slot(inventory_slot):
    """ContainerFrame1's button of an inventory slot of the backpack (23..38)."""
    n = inventory_slot - 23
    return (BACKPACK[0] + 8 + (n % 4) * 40, BACKPACK[1] + 24 + (n // 4) * 40, 36, 36)


# The merchant's goods go first into the tusk's slot; the sword sits in slot 34.
BOUGHT_SLOT = backpack_slot(sample_services.ITEM_TUSK_BACKPACK_SLOT)
SWORD_SLOT = backpack_slot(34)
MERCHANT_ROW_1 = (1024 - 32 - 248 + 6, 280 + 6, 236, 20)  # MerchantItem1: the apple
GOSSIP_LINE_3 = (512 - 160 + 10, 80 + 76 + 2 * 20, 300, 18)  # GossipTitleButton3: the banker
BANK_FRAME = (32, 384 - 100 - 40, 336, 200)  # BankFrame, at the left
TRADE_FRAME = (360, 384 - 180, 344, 360)  # TradeFrame
TRADE_BUTTON = (360 + 8, 384 - 180 + 332, 80, 20)  # TradeFrameTradeButton
TRADE_PLAYER_NAME = (360 + 8, 384 - 180 + 4, 160, 16)  # TradeFramePlayerName
TRADE_PLAYER_MONEY = (360 + 8, 384 - 180 + 20, 160, 16)  # TradeFramePlayerMoney
TRADE_PARTNER_MONEY = (360 + 176, 384 - 180 + 20, 160, 16)  # TradeFrameRecipientMoney
TRADE_PARTNER_ITEM = (360 + 216, 384 - 180 + 50, 120, 16)  # TradeRecipientItem1Name
# A window counts as shown once its backdrop (colour, alpha; its XML's) covers a part of
# its place the slots leave free: a container's or the bank's title line.
TITLE_LINE = 22
BACKPACK_WINDOW = ((BACKPACK[0], BACKPACK[1], 168, TITLE_LINE), ((0.12, 0.08, 0.03), 0.9))
BAG_WINDOW = ((BAG[0], BAG[1], 168, TITLE_LINE), ((0.05, 0.1, 0.05), 0.9))
BANK_WINDOW = ((BANK_FRAME[0], BANK_FRAME[1], 336, TITLE_LINE), ((0.04, 0.1, 0.16), 0.9))
TRADE_WINDOW = (TRADE_FRAME, ((0.12, 0.05, 0.12), 0.9))
MONEY_LINE = (1024 - 16 - 220, 768 - 16 - 18, 220, 18)  # MoneyFrame, at the bottom right
MONEY_YELLOW = (255, 209, 0)
# The mirror stands 3 yards to the player's left: its body, left of the view's middle.
MIRROR_BODY = (96 - 20, 384 - 20, 40, 40)


def entered(s):
    world.entered(s)
    errors = [line for line in s.read("Logs", "FrameXML.log").splitlines() if "rror" in line]
    glue.check(not errors, "the interface's errors: %s" % errors[:5])


def right_click(s, area):
    x, y, w, h = area
    scale = 480 / 768.0
    quest.right_click(s, (int((x + w / 2) * scale), int((y + h / 2) * scale)))


def appeared(image, window):
    area, face = window
    return glue.face_shown(image, area, face)


def shown(before, after, window, what):
    """The window, not there in before, is there in after."""
    area, face = window
    absent = glue.check(not appeared(before, window), "%s was there before" % what)
    share = glue.face_share(after, area, face)
    return glue.check(share >= glue.FACE_SHOWN, "%s did not appear (%.2f of its place shows its face)"
                      % (what, share)) and absent


def shown_later(s, before, name, window, what):
    """The window appears, over before, in a picture taken once it is drawn."""
    return shown(before, s.picture_until(name, lambda image: appeared(image, window)), window, what)


def money_text(image):
    return glue.count_near(image, MONEY_LINE, MONEY_YELLOW)


def money_changed(s, before, name, what):
    """The money line redrawn with another amount after before was taken."""
    def redrawn(image):
        return money_text(image) > 10 and glue.changed_pixels(before, image, MONEY_LINE) > 10
    after = s.picture_until(name, redrawn)
    glue.check(redrawn(after), "the money line did not change after %s (%d of its pixels changed)"
               % (what, glue.changed_pixels(before, after, MONEY_LINE)))
    return after


def bags(s):
    entered(s)
    before = s.window_picture("before-bags")
    s.keys("b")
    opened = s.picture_until("bags-open",
                             lambda image: appeared(image, BACKPACK_WINDOW) and appeared(image, BAG_WINDOW))
    shown(before, opened, BACKPACK_WINDOW, "the backpack")
    shown(before, opened, BAG_WINDOW, "the first bag")
    s.quit()


def merchant(s):
    entered(s)
    s.keys("b")
    time.sleep(1.0)
    s.keys(sample_world.key_of("TARGETMERCHANT").lower())
    if not glue.check(s.server_said("services: the merchant's list"), "V brought no merchant's list"):
        return
    # Its rows take clicks once they are drawn.
    before = s.picture_until("merchant-open", lambda image: glue.text_pixels(image, MERCHANT_ROW_1) > 20)
    # At the merchant the sword's tooltip says what it sells for; the bread, which has
    # no sell price, says so and claims no price.
    sword = world.tooltip_lines(s, "SetBagItem(0, %d)" % (34 - 22))
    glue.check("/Sell price: 2 Silver 50 Copper/" in sword, "the sword's tooltip at the merchant: %r" % sword)
    bread = world.tooltip_lines(s, "SetBagItem(0, 1)")
    glue.check("/No sell price/" in bread and "Sell price:" not in bread,
               "the bread's tooltip at the merchant: %r" % bread)
    glue.click(s, MERCHANT_ROW_1)
    glue.check(s.server_said("services: buy request") and s.server_said(", count 1, 1"),
               "the row's click sent no CMSG_BUY_ITEM of one")
    glue.check(s.server_said("services: buy 1 of"), "the server did not sell the row's item")
    bought = s.picture_until("bought", lambda image: quest.changed_share(before, image, BOUGHT_SLOT) > 0)
    share = quest.changed_share(before, bought, BOUGHT_SLOT)
    glue.check(share > 0, "the bought item did not show in its backpack slot")
    glue.check(money_text(before) > 10, "the money line shows no amount")
    paid = money_changed(s, before, "paid", "the purchase")
    right_click(s, SWORD_SLOT)
    glue.check(s.server_said("bags: sell request: vendor"), "the right click on the sword sent no sale")
    glue.check(s.server_said("bags: sold the sword"), "the server did not buy the sword")
    sold = money_changed(s, paid, "sword-sold", "the sword's sale")
    # The bought apple sold back leaves its slot as it was before the purchase.
    right_click(s, BOUGHT_SLOT)
    glue.check(s.server_said("services: sold item"), "the right click on the apple sold nothing")
    # The pointer onto the open sky: the client's cursor and the slot's tooltip leave the slot.
    glue.xdotool("mousemove", "--window", s.window, "320", "120")
    emptied = s.picture_until("apple-sold", lambda image: quest.changed_share(before, image, BOUGHT_SLOT) == 0)
    glue.check(quest.changed_share(before, emptied, BOUGHT_SLOT) == 0, "the sold apple stays in its slot")
    money_changed(s, sold, "apple-paid", "the apple's sale")
    s.quit()


def bank(s):
    world.entered(s)
    # The plates over the units change as they fight and walk: the steward is found
    # among the models alone.
    world.hide_name_plates(s)
    befores = []
    for n in range(2):
        time.sleep(1.0)
        befores.append(s.window_picture("before-steward-%d" % n))
    if not glue.check(quest.steward_arrived(s), "the steward never arrived"):
        return
    arrived, point = quest.steward_arrival(s, befores)
    if not glue.check(point, "the steward's arrival changed no pixels in the view's middle"):
        return
    if not glue.check(quest.right_click_heard(s, point, "quests: gossip hello"),
                      "the right click on the steward sent no gossip hello"):
        return
    before = quest.gossip_shown(s, arrived)
    glue.click(s, GOSSIP_LINE_3)
    glue.check(s.server_said("bags: gossip option 2 of the steward") or s.server_said("bags: banker activate"),
               "the banker option asked for no bank")
    shown_later(s, before, "bank-open", BANK_WINDOW, "the bank window")
    s.quit()


def trade(s):
    entered(s)
    before = s.window_picture("before-trade")
    s.cue("trade")
    if not glue.check(s.server_said("bags: trade status 1"), "the mirror never asked to trade"):
        return
    glue.check(s.server_said("bags: begin trade"), "the client did not begin the trade")
    shown_later(s, before, "trade-open", TRADE_WINDOW, "the trade window")
    glue.click(s, TRADE_BUTTON)
    glue.check(s.server_said("bags: accept trade: serial 1"), "Trade sent no CMSG_ACCEPT_TRADE with the offer's serial")
    s.quit()


def readme_trade(s):
    """The README's way: a click on the mirror, then InitiateTrade on the console."""
    entered(s)
    glue.click(s, MIRROR_BODY)
    if not glue.check(s.server_said("combat: selection %#x" % sample_world.MIRROR_GUID),
                      "the click did not select the mirror"):
        return
    before = s.window_picture("before-trade")
    world.console(s, 'script InitiateTrade("target")')
    glue.check(s.server_said("bags: initiate trade with the mirror"), "InitiateTrade sent no CMSG_INITIATE_TRADE")
    opened = s.picture_until("trade-open", lambda image: both_sides(image))
    shown(before, opened, TRADE_WINDOW, "the trade window")
    for area, what in ((TRADE_PLAYER_NAME, "the player's name"), (TRADE_PARTNER_ITEM, "the mirror's apples"),
                       (TRADE_PLAYER_MONEY, "the player's money"), (TRADE_PARTNER_MONEY, "the mirror's money")):
        glue.check(letters(opened, area) > 10, "the trade window shows not %s" % what)
    world.console(s, 'script SendChatMessage(TradeFrameRecipientName:GetText(), "SAY")')
    glue.check(s.server_said("chat: message type 0 language 0: %s" % sample_world.MIRROR_NAME),
               "the trade window does not name the mirror")
    glue.click(s, TRADE_BUTTON)
    glue.check(s.server_said("bags: accept trade: serial 1"), "Trade sent no CMSG_ACCEPT_TRADE with the offer's serial")
    s.quit()


def letters(image, area):
    # The window's lines are drawn white or gold on its dark ground.
    return sum(1 for row in glue.rect(image, *area).rows for p in row if p[0] > 150 and p[1] > 120)


def both_sides(image):
    return letters(image, TRADE_PLAYER_NAME) > 10 and letters(image, TRADE_PARTNER_ITEM) > 10


CASES = {"bags": (bags, "world"), "merchant": (merchant, "world"), "bank": (bank, "steward_late"),
         "trade": (trade, "trade"), "readme_trade": (readme_trade, "world")}


def main():
    return world.run_cases(__doc__, "world_bags_trade_test", CASES, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
