/*
 * Pins down how the player's profile is kept: which key a setting lands under, what a missing key
 * reads as, and how the one living PlayerInventory behaves across scenes and launches.
 * MakeInventory wakes a component with known starting cash, and its methods read and write the
 * SecureStore that the tests also look into directly. Values in the store outlive a restart of the
 * world; component fields and pointers do not. The keys and odd defaults are part of the contract,
 * because saved profiles on devices already depend on them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "engine/core/World.h"
#include "game/profile/PlayerInventory.h"
#include "platform/securestore/SecureStore.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

// Set on the component by MakeInventory, so the sums below do not hang on the class's own default.
constexpr int kInitialCoins = 500;

// The scope delays waking until both fields are set. DeleteAll must be known by then, since the
// wipe happens on waking, and a second copy would otherwise discard itself without wiping.
PlayerInventory* MakeInventory(bool deleteAll = false,
                               const std::string& name = "PlayerInventory") {
  World::ConstructionScope scope;
  auto* inv = GameObject::Create(name)->AddComponent<PlayerInventory>();
  inv->InitialCoins = kInitialCoins;
  inv->DeleteAll = deleteAll;
  return inv;
}

struct PlayerInventoryTest : ::testing::Test {
  test::TestWorld tw;
  // Asked for anew on each call and not kept in a field, because a restart of the world replaces
  // the store.
  ProfileStore& store() { return SecureStore::Default(); }
};

TEST_F(PlayerInventoryTest, profile_operations_follow_the_key_value_contract) {
  struct Case {
    const char* name;
    std::function<void(PlayerInventory&, ProfileStore&)> run;
  };
  const std::string car = "Mustang(Clone)";
  const std::vector<Case> cases = {
      {"fresh profile: no cash shown, yet the starting cash can be spent and is stored by the "
       "first update",
       [](PlayerInventory& p, ProfileStore& s) {
         // Nothing is stored yet, so the display reads 0, while CanBuy already falls back on the
         // starting cash. UpdateCash adds to that same fallback and writes the sum, after which
         // both agree.
         EXPECT_EQ(p.GetCash(), 0);
         EXPECT_TRUE(p.CanBuy(kInitialCoins));
         EXPECT_FALSE(p.CanBuy(kInitialCoins + 1));
         EXPECT_EQ(p.UpdateCash(0), kInitialCoins);
         EXPECT_EQ(s.GetInt("HD_CKENC"), kInitialCoins);
         EXPECT_EQ(p.GetCash(), kInitialCoins);
       }},
      {"a payment without CanBuy may go below zero",
       [](PlayerInventory& p, ProfileStore&) {
         // 500 - 700 = -200. The limit is the caller's duty: ask CanBuy first, since UpdateCash
         // does not refuse.
         EXPECT_EQ(p.UpdateCash(-700), kInitialCoins - 700);
         EXPECT_EQ(p.GetCash(), -200);
       }},
      {"cash stops at the ends of its range instead of wrapping",
       [](PlayerInventory& p, ProfileStore&) {
         // 500 plus INT_MAX already passes the top of the range, so the first call stops there and
         // the second has nowhere to go.
         p.UpdateCash(INT_MAX);
         EXPECT_EQ(p.UpdateCash(1000), INT_MAX);
       }},
      {"AddFreeCoin replaces the balance",
       [](PlayerInventory& p, ProfileStore& s) {
         s.SetInt("HD_CKENC", 50000);
         p.AddFreeCoin();
         // 50000 becomes 20000 and not 70000: a richer player would lose cash, so this is no way
         // to add a reward.
         EXPECT_EQ(p.GetCash(), 20000);
       }},
      {"best score only rises",
       [](PlayerInventory& p, ProfileStore&) {
         EXPECT_EQ(p.GetHeighestScore(), 0);
         p.UpdateScore(100);
         p.UpdateScore(100);
         // An equal or lower score leaves the record alone.
         p.UpdateScore(99);
         EXPECT_EQ(p.GetHeighestScore(), 100);
         p.UpdateScore(101);
         EXPECT_EQ(p.GetHeighestScore(), 101);
       }},
      {"BuyCar takes the catalogue name and owns the displayed one",
       [](PlayerInventory& p, ProfileStore& s) {
         // The displayed name carries the "(Clone)" that instantiating a prefab adds, and
         // ownership is stored under it. BuyCar appends the suffix, so IsCarBought must be asked
         // with the displayed name.
         p.BuyCar("Mustang");
         EXPECT_TRUE(p.IsCarBought("Mustang(Clone)"));
         EXPECT_FALSE(p.IsCarBought("Mustang"));
         EXPECT_EQ(s.GetInt("HD_WBKENCMustang(Clone)"), 1);
       }},
      {"BuyCarwith_coin takes the displayed name",
       [car](PlayerInventory& p, ProfileStore& s) {
         // Appends nothing, so passing the catalogue name here would store ownership under a key
         // that a displayed car never asks for.
         p.BuyCarwith_coin(car);
         EXPECT_TRUE(p.IsCarBought(car));
         EXPECT_FALSE(p.IsCarBought("Mustang"));
         EXPECT_EQ(s.GetInt("HD_WBKENCMustang(Clone)"), 1);
       }},
      {"ownership means exactly 1",
       [car](PlayerInventory& p, ProfileStore& s) {
         s.SetInt("HD_WBKENC" + car, 2);
         EXPECT_FALSE(p.IsCarBought(car));
       }},
      {"video count starts from the caller's default and counts down",
       [car](PlayerInventory& p, ProfileStore& s) {
         // The first read also stores the default, so the 5 passed later no longer counts. From
         // then on the stored 3 goes down to 2.
         EXPECT_EQ(p.GetRemainCarVideos(car, 3), 3);
         EXPECT_EQ(s.GetInt("HD_WKENC" + car, -1), 3);
         EXPECT_EQ(p.GetRemainCarVideos(car, 5), 3);
         EXPECT_EQ(p.UpdateCarVideos(car), 2);
         EXPECT_EQ(p.GetRemainCarVideos(car, 5), 2);
       }},
      {"counting down a car never set starts from zero",
       [](PlayerInventory& p, ProfileStore&) { EXPECT_EQ(p.UpdateCarVideos("Never(Clone)"), -1); }},
      {"switch defaults on a fresh profile",
       [](PlayerInventory& p, ProfileStore&) {
         EXPECT_EQ(p.GetMusicPrefs(), 1);
         EXPECT_EQ(p.GetSoundsPrefs(), 1);
         // 0 is both the default and a real language, so this value alone cannot tell whether the
         // player has chosen; IsLanguageSelected answers that by the presence of the key.
         EXPECT_EQ(p.GetLanguageSelected(), 0);
         EXPECT_FALSE(p.IsLanguageSelected());
         EXPECT_EQ(p.GetLastSelectedCar(), 0);
         EXPECT_EQ(p.GetHDMode(), 0);
         EXPECT_EQ(p.GetSlowMo(), 1);
         EXPECT_FALSE(p.IsShareClaimed());
         EXPECT_FALSE(p.IsRateDisplayed());
         EXPECT_EQ(p.GetIncPromoCount(), 0);
       }},
      {"choosing language 0 still counts as chosen",
       [](PlayerInventory& p, ProfileStore&) {
         p.SetLanguage(0);
         EXPECT_TRUE(p.IsLanguageSelected());
       }},
      {"share claimed means exactly 1, rate done means non-zero",
       [](PlayerInventory& p, ProfileStore& s) {
         // The same stored 2 gives opposite answers in the two checks, which shows that they do
         // not share one rule.
         s.SetInt("HD_SCK", 2);
         s.SetInt("HD_RUENC", 2);
         EXPECT_FALSE(p.IsShareClaimed());
         EXPECT_TRUE(p.IsRateDisplayed());
         p.ShareRewardClaimed();
         EXPECT_TRUE(p.IsShareClaimed());
       }},
      {"promotion count adds up",
       [](PlayerInventory& p, ProfileStore&) {
         // Despite its name the setter adds to the stored count: 2 and then 3 make 5.
         p.SetIncPromoCount(2);
         p.SetIncPromoCount(3);
         EXPECT_EQ(p.GetIncPromoCount(), 5);
       }},
      {"tuning selector none stores and reports nothing",
       [car](PlayerInventory& p, ProfileStore&) {
         p.SetCarSettings(CarSettings::none, car, 1.5f);
         EXPECT_FALSE(p.HasCarSettings(CarSettings::Suspension, car));
         EXPECT_FALSE(p.HasCarSettings(CarSettings::Camber, car));
         EXPECT_FALSE(p.HasCarSettings(CarSettings::none, car));
         // -1 marks the selector none, while a real selector that was never set reads 0, as the
         // next case shows. Code that tests for "not set" should use HasCarSettings.
         EXPECT_EQ(p.GetCarSettings(CarSettings::none, car), -1.0f);
       }},
      {"suspension and camber are kept apart per car",
       [car](PlayerInventory& p, ProfileStore&) {
         EXPECT_EQ(p.GetCarSettings(CarSettings::Suspension, car), 0.0f);
         p.SetCarSettings(CarSettings::Suspension, car, 0.35f);
         p.SetCarSettings(CarSettings::Camber, car, -2.5f);
         EXPECT_EQ(p.GetCarSettings(CarSettings::Suspension, car), 0.35f);
         EXPECT_EQ(p.GetCarSettings(CarSettings::Camber, car), -2.5f);
         EXPECT_EQ(p.GetCarSettings(CarSettings::Camber, "Other(Clone)"), 0.0f);
       }},
      {"rims and finish",
       [car](PlayerInventory& p, ProfileStore&) {
         EXPECT_EQ(p.GetCarRims(car), 0);
         // IsMaterialSaved is needed beside the getter, since a finish of 0 and no finish at all
         // would otherwise look alike.
         EXPECT_FALSE(p.IsMaterialSaved(car));
         p.SetCarRims(car, 3);
         p.SetColorMaterial(car, 2);
         EXPECT_EQ(p.GetCarRims(car), 3);
         EXPECT_EQ(p.GetColorMaterial(car), 2);
         EXPECT_TRUE(p.IsMaterialSaved(car));
       }},
      {"paint is stored as six hex digits, halves rounded to even",
       [car](PlayerInventory& p, ProfileStore& s) {
         EXPECT_FALSE(p.IsColorApplied(car));
         // 2.5 lies between 2 and 3 and goes to the even 2, giving 02; 0.5 * 255 = 127.5 goes to
         // 128, giving 80; 1.0 gives FF. The alpha of 0.3 is not stored, so the colour reads back
         // opaque.
         p.SetColor(Color(2.5f / 255.0f, 0.5f, 1.0f, 0.3f), car);
         EXPECT_EQ(s.GetString(car + "HD_CC"), "0280FF");
         EXPECT_TRUE(p.IsColorApplied(car));
         EXPECT_EQ(p.GetColor(car), Color(2 / 255.0f, 128 / 255.0f, 1.0f, 1.0f));
         p.SetColor(Color(2.0f, -1.0f, 0.5f, 1.0f), car);  // clamped first
         EXPECT_EQ(s.GetString(car + "HD_CC"), "FF0080");
       }},
      {"a car never painted reads white without complaint",
       [car](PlayerInventory& p, ProfileStore&) { EXPECT_EQ(p.GetColor(car), Color::white()); }},
  };

  // One inventory serves all the cases. It wakes once, before the first wipe, and a case gets its
  // fresh profile from the store being emptied.
  auto* inv = MakeInventory();
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    store().DeleteAll();
    tw.logs().Clear();
    c.run(*inv, store());
    // Holds for all the cases, so a default or a missing key must not log an error either.
    EXPECT_EQ(tw.logs().ErrorCount(), 0);
  }
}

TEST_F(PlayerInventoryTest, every_setting_lands_under_its_fixed_key) {
  auto* p = MakeInventory();
  const std::string car = "Rx(Clone)";
  // The values stored here differ from what a fresh profile reads, so a setter that wrote nothing
  // could not pass unnoticed.
  p->UpdateCash(1);
  p->UpdateScore(7);
  p->SetMusicPrefs(0);
  p->SetSoundPrefs(0);
  p->SetLanguage(4);
  p->SetLastSelectedCar(6);
  p->ShareRewardClaimed();
  p->SetRateDone();
  p->SetIncPromoCount(9);
  p->SetHDMode(1);
  p->SetSlowMo(0);
  p->SetCarRims(car, 2);
  p->SetColorMaterial(car, 5);
  p->SetCarSettings(CarSettings::Suspension, car, 0.25f);
  p->SetCarSettings(CarSettings::Camber, car, 1.75f);
  p->SetColor(Color(1, 0, 128 / 255.0f), car);
  // The cash is 501, as the first update starts from the 500. The tuning keys begin with the car's
  // name, while the ownership and video keys end with it.
  const std::vector<std::pair<std::string, int>> ints = {{"HD_CKENC", kInitialCoins + 1},
                                                         {"HD_SKENC", 7},
                                                         {"HD_MUSICENC", 0},
                                                         {"HD_SOUNDENC", 0},
                                                         {"HD_LKENC", 4},
                                                         {"HD_LWKENC", 6},
                                                         {"HD_SCK", 1},
                                                         {"HD_RUENC", 1},
                                                         {"HD_PCENC1", 9},
                                                         {"HD_HDENC", 1},
                                                         {"HD_SM", 0},
                                                         {car + "HD_RIMS", 2},
                                                         {car + "HD_CM", 5}};
  // The fallback of -99 separates a missing key from a stored 0, which several of these settings
  // have.
  for (auto& [key, value] : ints) EXPECT_EQ(store().GetInt(key, -99), value) << key;
  EXPECT_EQ(store().GetFloat(car + "HD_CSS"), 0.25f);
  EXPECT_EQ(store().GetFloat(car + "HD_CSC"), 1.75f);
  EXPECT_EQ(store().GetString(car + "HD_CC"), "FF0080");
}

TEST_F(PlayerInventoryTest, colour_text_reads_both_cases_and_answers_white_for_bad_text) {
  // The alpha of 77 leaves no trace in the text.
  EXPECT_EQ(PlayerInventory::ColorToHex(Color32(255, 0, 128, 77)), "FF0080");
  const Color expected(1.0f, 0.0f, 128 / 255.0f, 1.0f);
  struct Case {
    const char* text;
    Color want;
    bool logged;
  };
  // The text is read in pairs. "F " is a single digit and gives 15, but a pair of blanks, a sign
  // or a foreign letter spoils the whole colour. Text under six characters is refused, and longer
  // text is cut at six, so an alpha pair does no harm.
  const std::vector<Case> cases = {
      {"FF0080", expected, false},
      {"ff0080", expected, false},
      {"F 0080", Color(15 / 255.0f, 0, 128 / 255.0f, 1), false},  // blanks around a pair
      {"FF0080FF", expected, false},                              // past six is ignored
      {"FF00", Color::white(), true},
      {"", Color::white(), true},
      {"GG0080", Color::white(), true},
      {"FF  80", Color::white(), true},
      {"-F0080", Color::white(), true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Cleared for each text, so an error from an earlier case is not counted again.
    tw.logs().Clear();
    EXPECT_EQ(PlayerInventory::HexToColor(c.text), c.want);
    EXPECT_EQ(tw.logs().ErrorCount(), c.logged ? 1 : 0);
  }
  // There and back must keep red, green and blue exactly: 18, 52, 171 is "1234AB", with both
  // digits and letters. Alpha comes back as 255 whatever it was.
  for (Color32 b : {Color32(0, 0, 0, 255), Color32(18, 52, 171, 0), Color32(255, 255, 255, 1)})
    EXPECT_EQ(Color32::From(PlayerInventory::HexToColor(PlayerInventory::ColorToHex(b))),
              Color32(b.r, b.g, b.b, 255));
}

TEST_F(PlayerInventoryTest, cash_and_purchases_log_their_lines) {
  auto* p = MakeInventory();
  p->UpdateCash(10);
  p->BuyCar("Mustang");
  p->BuyCarwith_coin("Rx(Clone)");
  EXPECT_EQ(tw.logs().Count("UpdateCash"), 1);
  EXPECT_TRUE(tw.logs().Contains("Mustang"));
  // BuyCarwith_coin logs the displayed name followed by the stored 1.
  EXPECT_TRUE(tw.logs().Contains("Rx(Clone) 1"));
}

TEST_F(PlayerInventoryTest, profile_survives_a_restart_of_the_world) {
  auto* p = MakeInventory();
  p->UpdateCash(250);
  p->BuyCar("Mustang");
  p->SetColor(Color::red(), "Mustang(Clone)");
  p->CurrentHUDColor = Color::blue();
  // From here on p points into the old world and must not be used; the checks go through a new
  // inventory.
  tw.Restart();

  // Instance follows the life of its object and reads as empty once the world is gone, so it
  // cannot hand out the old pointer.
  EXPECT_FALSE(PlayerInventory::Instance);
  {
    // The old world's store let go of the file, and the file holds the profile.
    SecureStore onDisk(tw.dataDir() / "profile.store",
                       std::make_unique<FileKeyProvider>(tw.dataDir() / "profile.key"));
    // Opened for writing, which shows that the first store no longer holds the file. The block
    // closes this second store before the new inventory needs the profile.
    EXPECT_FALSE(onDisk.readOnly());
    EXPECT_EQ(onDisk.GetInt("HD_CKENC"), kInitialCoins + 250);
  }
  auto* again = MakeInventory();
  EXPECT_EQ(PlayerInventory::Instance.get(), again);
  EXPECT_EQ(again->GetCash(), kInitialCoins + 250);
  EXPECT_TRUE(again->IsCarBought("Mustang(Clone)"));
  EXPECT_EQ(again->GetColor("Mustang(Clone)"), Color::red());
  // The blue set before the restart is gone, since this field is never written to the store.
  EXPECT_EQ(again->CurrentHUDColor, Color::white());  // memory only
}

TEST_F(PlayerInventoryTest, delete_all_wipes_on_every_launch_even_from_a_copy_that_goes) {
  MakeInventory()->UpdateCash(250);
  tw.Restart();
  auto* wiping = MakeInventory(true);
  // The 750 of the first launch was wiped on waking, and with no cash key the balance reads 0
  // again.
  EXPECT_EQ(wiping->GetCash(), 0);
  wiping->UpdateCash(250);
  tw.Restart();
  // Wiped once more, although the profile had already been emptied on the launch before: the flag
  // acts on every start, not once.
  EXPECT_EQ(MakeInventory(true)->GetCash(), 0);

  // A second copy is discarded, but its wipe has already happened.
  PlayerInventory::Instance->UpdateCash(100);
  // Kept so that the stray copy can be shown to have changed the cash without taking over the
  // instance.
  auto* first = PlayerInventory::Instance.get();
  MakeInventory(true, "Stray");
  // The stray object is gone only after the frame in which its destruction runs.
  tw.StepFrames(1);
  EXPECT_EQ(PlayerInventory::Instance.get(), first);
  EXPECT_EQ(GameObject::Find("Stray"), nullptr);
  // The surviving inventory reads its cash from the store and not from a copy of its own, so a
  // wipe by another component shows here at once.
  EXPECT_EQ(first->GetCash(), 0);
}

TEST_F(PlayerInventoryTest, a_second_copy_destroys_itself_and_the_first_survives_scene_loads) {
  // Scene A brings its own inventory and B has none, so B shows whether the first one travels
  // along and A whether a rebuilt one gives way.
  SceneManager::SetBuildList({{"A", [](Scene&) { MakeInventory(); }}, {"B", [](Scene&) {}}});
  tw.LoadScene("A");
  auto* first = PlayerInventory::Instance.get();
  ASSERT_NE(first, nullptr);
  first->UpdateCash(5);
  tw.StepFrames(1);
  // The inventory has moved itself out of scene A into the scene that loading leaves alone.
  EXPECT_EQ(first->gameObject->scene(), &tw.world().persistentScene());

  tw.LoadScene("A");  // a reload builds another copy
  tw.StepFrames(1);
  EXPECT_EQ(PlayerInventory::Instance.get(), first);
  // The copy that the reload built is destroyed by now, so a search finds a single inventory.
  EXPECT_EQ(FindObjectsOfType<PlayerInventory>().size(), 1u);
  tw.LoadScene("B");
  tw.StepFrames(1);
  ASSERT_TRUE(PlayerInventory::Instance);
  // 505 was reached in the first A and is still there after a reload and a change of scene.
  EXPECT_EQ(PlayerInventory::Instance->GetCash(), kInitialCoins + 5);
}

}  // namespace
}  // namespace tv
