// The registrar's charter (the name check's errors, the guild and money checks),
// the petition window's record and signer names, declining, signing and the
// tabard designer's interaction.
#include <gtest/gtest.h>

#include <vector>

#include "Base/CDataStore.h"
#include "GameErrors.h"
#include "GameUIModules.h"
#include "GameUIServices.h"
#include "GameUITarget.h"
#include "GuildPanelsTestSupport.h"
#include "GuildRegistrar.h"
#include "Net/Opcodes.h"
#include "NpcInteraction.h"
#include "ObjectFields.h"
#include "ObjectTestUtil.h"
#include "PetitionInfo.h"
#include "PlayerGuild.h"
#include "PlayerPanelHooks.h"
#include "PlayerPetition.h"
#include "TabardCreationFrame.h"
#include "UnitTestTables.h"

namespace {

// kItem identifies the petition's item and is what the sign, decline and offer messages carry;
// kPetition is the number of the cached petition record.
const uint64_t kBo = 0x51, kCy = 0x52, kRegistrar = 0xF130000000000600ull, kItem = 0x4000000000000077ull;
const uint32_t kPetition = 6801;

// Adds a registrar offer to the shared guild panel fixture, so that a test can choose the
// charter's price and nothing else.
class RegistrarPetitionTest : public GuildPanelsTest {
protected:
  void Offer(uint32_t cost) {
    // The leading 3 is the offer index, which the purchase message must carry back in its last
    // field.
    PETITIONCHARTER charter = {3, {6801, 0}, cost, 1};
    PlayerPanelHooks().guildRegistrarShow(kRegistrar, charter);
  }
};

}  // namespace

// Moved with the registrar and petition windows from the least forms' test.
TEST_F(RegistrarPetitionTest, RegistrarPetitionAndBuffs) {
  PETITIONCHARTER charter = {3, {0, 0}, 1000, 1};
  PlayerPanelHooks().guildRegistrarShow(kRegistrar, charter);
  EXPECT_EQ(NpcInteractionGetGuid(), kRegistrar);
  EXPECT_EQ(GuildRegistrarGetCharter().cost, 1000u);
  AddName(kBo, "Bo");
  // The record and its owner's name are both known before the petition is set, so nothing is left
  // to hold back PETITION_SHOW.
  AddPetition(9, kBo, 1, 4);
  PlayerPanelHooks().petitionSetCurrent(kItem, 9);
  // 300 signers are more than the window keeps; the surplus must be dropped and the count must
  // stop at PETITION_INFO_SIGNATURES.
  std::vector<uint64_t> signers(300, kBo);
  std::vector<uint32_t> values(300, 1);
  PlayerPanelHooks().petitionSetSignatures(300, signers.data(), values.data());
  EXPECT_EQ(PetitionGetSignatureCount(), uint32_t(PETITION_INFO_SIGNATURES));
  // Setting up the same petition again drops the old signers and closes the shown window first,
  // hence PETITION_CLOSED between two PETITION_SHOW events.
  PetitionSetup(kItem, 9);
  AddName(kCy, "Cy");
  // A signer reported for another item must be ignored: of these two calls only the second counts,
  // which leaves one signer.
  PetitionAddSigner(kItem + 1, kCy);
  PetitionAddSigner(kItem, kCy);
  EXPECT_EQ(PetitionGetSignatureCount(), 1u);
  EXPECT_EQ(PetitionGetSigner(0), kCy);
  EXPECT_EQ(GuildEvents(), "GUILD_REGISTRAR_SHOW;PETITION_SHOW;PETITION_CLOSED;PETITION_SHOW;");
}

TEST_F(RegistrarPetitionTest, BuyGuildCharterChecksNameGuildAndMoney) {
  Offer(1000);
  // Reading the events also empties the list, so this drops GUILD_REGISTRAR_SHOW and the next
  // comparison starts clean.
  GuildEvents();
  EXPECT_EQ(Value("GetGuildCharterCost()"), "1000");
  EXPECT_EQ(Value("BuyGuildCharter('')"), "nil");
  // The name has 25 letters and is refused as invalid, while the empty one gets its own message.
  EXPECT_EQ(Value("BuyGuildCharter('Abcdefghijklmnopqrstuvwxy')"), "nil");
  EXPECT_EQ(GuildEvents(), "UI_ERROR_MESSAGE:ERR_GUILD_ENTER_NAME;UI_ERROR_MESSAGE:ERR_GUILD_NAME_INVALID;");
  EXPECT_TRUE(Raises("BuyGuildCharter()", "Usage: BuyGuildCharter(guildName)"));
  // The arguments are guild, rank and money: a player already in a guild is refused although 5000
  // would cover the price of 1000.
  SetPlayer(6801, 0, 5000);
  // Only a bad name returns nil. The guild and money refusals return 1 like a purchase, so the
  // error text and the sent messages tell them apart.
  EXPECT_EQ(Value("BuyGuildCharter('Wardens')"), "1");
  EXPECT_STREQ(GameUIGetLastErrorText(), "ERR_ALREADY_IN_GUILD");
  SetPlayer(0, 0, 999);
  EXPECT_EQ(Value("BuyGuildCharter('Wardens')"), "1");
  EXPECT_STREQ(GameUIGetLastErrorText(), "ERR_NOT_ENOUGH_MONEY");
  EXPECT_TRUE(SentMessages().empty());
  GuildEvents();
  // Exactly the price is enough: 999 failed above and 1000 passes.
  SetPlayer(0, 0, 1000);
  EXPECT_EQ(Value("BuyGuildCharter('Wardens')"), "1");
  std::vector<Sent> sent = SentMessages();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].opcode, uint32_t(CMSG_PETITION_BUY));
  ASSERT_GE(sent[0].body.size(), 20u);
  // The name starts at byte 20 and is read up to its terminating zero.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&sent[0].body[20])), "Wardens");
  // The offer index is a little-endian 32-bit 3, so the bytes end 3, 0, 0, 0: the last is zero and
  // the fourth from the end is 3.
  EXPECT_EQ(sent[0].body.back(), 0u);
  EXPECT_EQ(sent[0].body[sent[0].body.size() - 4], 3u);  // the offer index, last
  // Closed registrar: still 1, nothing sent.
  Run("CloseGuildRegistrar()");
  EXPECT_EQ(GuildEvents(), "GUILD_REGISTRAR_CLOSED;");
  EXPECT_EQ(NpcInteractionGetGuid(), 0u);
  EXPECT_EQ(Value("BuyGuildCharter('Wardens')"), "1");
  EXPECT_TRUE(SentMessages().empty());
}

TEST_F(RegistrarPetitionTest, TabardInfoAsksAndClosesRegistrar) {
  Offer(1000);
  GuildEvents();
  Run("GetTabardInfo()");
  std::vector<Sent> sent = SentMessages();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].opcode, uint32_t(MSG_TABARDVENDOR_ACTIVATE));
  EXPECT_EQ(sent[0].body, Wire().u64(kRegistrar).b);
  EXPECT_EQ(GuildEvents(), "GUILD_REGISTRAR_CLOSED;");
  // The vendor's message opens the designer; the hub's interaction end closes it once.
  CDataStore msg;
  msg.Put64(kRegistrar);
  msg.Finalize();
  // The handler is called directly with a finished message, in place of an answer from the server.
  PlayerOnTabardVendorActivate(nullptr, MSG_TABARDVENDOR_ACTIVATE, 0, &msg);
  EXPECT_EQ(NpcInteractionGetGuid(), kRegistrar);
  EXPECT_EQ(PlayerGetTabardVendor(), kRegistrar);
  EXPECT_EQ(Value("GetTabardCreationCost()"), "100000");
  NpcInteractionEnd();
  EXPECT_EQ(TabardCreationFrameGetVendor(), 0u);
  // The designer is already closed here, so this call must not add a second CLOSE_TABARD_FRAME.
  Run("CloseTabardCreation()");
  EXPECT_EQ(GuildEvents(), "OPEN_TABARD_FRAME;CLOSE_TABARD_FRAME;");
}

TEST_F(RegistrarPetitionTest, ShowFiresOnceWhenRecordAndNamesAreKnown) {
  PetitionSetup(kItem, kPetition);
  const uint64_t signers[] = {kBo, kCy};
  const uint32_t values[] = {0, 0};
  // The signers arrive before the record and the names, the order in which the window has to wait
  // longest.
  PetitionSetSigners(2, signers, values);
  // Until the record is cached, the fourth result is 0 rather than the 2 checked below.
  EXPECT_EQ(Value("GetPetitionInfo()", 4), "0");
  AddPetition(kPetition, kCy, 1, 2);
  AddName(kBo, "Bo");
  EXPECT_EQ(GuildEvents(), "");
  // Cy is both the petition's owner and its second signer, so this one name completes everything
  // and the event fires exactly once.
  AddName(kCy, "Cy");
  EXPECT_EQ(GuildEvents(), "PETITION_SHOW;");
  EXPECT_EQ(Value("GetPetitionInfo()"), "charter");
  EXPECT_EQ(Value("GetPetitionInfo()", 4), "2");
  EXPECT_EQ(Value("GetPetitionInfo()", 5), "Cy");
  // The sixth result tells whether the petition is the player's own: nil for Cy's, 1 for the
  // player's in the decline test.
  EXPECT_EQ(Value("GetPetitionInfo()", 6), "nil");
  EXPECT_EQ(Value("GetNumPetitionNames()"), "2");
  EXPECT_EQ(Value("GetPetitionNameInfo(2)"), "Cy");
  // Name indices start at 1, so with two signers 3 is the first past the end and gives nil.
  EXPECT_EQ(Value("GetPetitionNameInfo(3)"), "nil");
  // Two signatures of two needed: no more.
  EXPECT_EQ(Value("CanSignPetition()"), "nil");
}

TEST_F(RegistrarPetitionTest, DeclineUnlessSignedOrOwn) {
  AddPetition(kPetition, kCy, 0, 5);
  PetitionSetup(kItem, kPetition);
  EXPECT_EQ(Value("CanSignPetition()"), "1");
  Run("ClosePetition()");
  std::vector<Sent> sent = SentMessages();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].opcode, uint32_t(MSG_PETITION_DECLINE));
  EXPECT_EQ(sent[0].body, Wire().u64(kItem).b);
  EXPECT_EQ(GuildEvents(), "PETITION_CLOSED;");
  // Opening the petition afresh lets the same item be tried again, this time with a signature
  // before the close.
  PetitionSetup(kItem, kPetition);
  Run("SignPetition() ClosePetition()");
  sent = SentMessages();
  // One message means that the signature suppressed the decline that closing would otherwise send.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].opcode, uint32_t(CMSG_PETITION_SIGN));
  EXPECT_EQ(sent[0].body, Wire().u64(kItem).u8(1).b);
  // One's own petition is never declined, and one may not sign it.
  AddPetition(kPetition + 1, meleetest::kPlayer, 0, 5);
  PetitionSetup(kItem, kPetition + 1);
  EXPECT_EQ(Value("CanSignPetition()"), "nil");
  EXPECT_EQ(Value("GetPetitionInfo()", 6), "1");
  // The second close finds no open petition and must send nothing either.
  Run("ClosePetition() ClosePetition()");
  EXPECT_TRUE(SentMessages().empty());
}

TEST_F(RegistrarPetitionTest, HubClosesRegistrarByGuid) {
  Offer(10);
  GameUIModulesCloseNpcWindow(kRegistrar);
  EXPECT_EQ(GuildRegistrarGetVendor(), 0u);
  EXPECT_EQ(GuildEvents(), "GUILD_REGISTRAR_SHOW;GUILD_REGISTRAR_CLOSED;");
}

TEST_F(RegistrarPetitionTest, OfferNeedsAPlayerTargetOfOneSide) {
  AddPetition(kPetition, meleetest::kPlayer, 1, 9);
  PetitionSetup(kItem, kPetition);
  // Drops whatever has been sent so far, so that later checks see only the offers.
  SentMessages();
  // No target: nothing; a unit that is no player: nothing; the player itself: the
  // creator's error; a player of the other side: not allied, until it is of the
  // player's (the unit tables' templates 2 and 1).
  UnitTestLoadFactions();
  objtest::DispatchUpdate(&m_client, {testupdate::Values(meleetest::kPlayer, {{UNIT_FIELD_FACTIONTEMPLATE, 1}})});
  auto target = [this](uint64_t guid) {
    GameUISetTarget(guid, false);
    SentMessages();  // the selection's own message
  };
  Run("OfferPetition()");
  target(meleetest::kBoar);
  Run("OfferPetition()");
  EXPECT_TRUE(SentMessages().empty());
  target(meleetest::kPlayer);
  Run("OfferPetition()");
  EXPECT_STREQ(GameUIGetLastErrorText(), "ERR_PETITION_CREATOR");
  AddUnit(kBo, 4, 2, {{UNIT_FIELD_FACTIONTEMPLATE, 2}});
  target(kBo);
  Run("OfferPetition()");
  EXPECT_STREQ(GameUIGetLastErrorText(), "ERR_GUILD_NOT_ALLIED");
  // The same unit moves to the player's template 1 and stays the target, so only its side differs
  // from the refused offer.
  objtest::DispatchUpdate(&m_client, {testupdate::Values(kBo, {{UNIT_FIELD_FACTIONTEMPLATE, 1}})});
  // The success message contains the target's name, so the name has to be known before the offer.
  AddName(kBo, "Bo");
  Run("OfferPetition()");
  std::vector<Sent> sent = SentMessages();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].opcode, uint32_t(CMSG_OFFER_PETITION));
  // The petition's item comes first in the body, then the player it is offered to.
  EXPECT_EQ(sent[0].body, Wire().u64(kItem).u64(kBo).b);
  EXPECT_STREQ(GameUIGetLastErrorText(), "ERR_PETITION_OFFERED_S Bo");
}
