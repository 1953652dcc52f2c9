/*
 * Tests how the player's companion pet is changed, either by walking up to a pet in the world or
 * by choosing one on the phone. The fixture builds parallel lists in which one index stands for a
 * companion, its world counterpart, its mark on the phone and its name. The world route goes from
 * a trigger contact to petid and then ChangePet, which adopts at once and requests an
 * interstitial; the phone route goes through ChangePetMobile and adopts only after a rewarded
 * video. Both report to analytics and show the name for a while.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/monetisation/AdManager.h"
#include "game/openworld/CharStats.h"
#include "game/openworld/DogId.h"
#include "game/openworld/PhoneManager.h"
#include "platform/ads/AdSimulator.h"
#include "platform/analytics/MemoryAnalyticsSink.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

constexpr int kPets = 8;

struct CharStatsTest : ::testing::Test {
  test::TestWorld tw;
  CharStats* stats = nullptr;
  GameObject* character = nullptr;
  GameObject* phone = nullptr;
  PhoneManager* pm = nullptr;
  std::vector<GameObject*> pets, demo, marks;

  void SetUp() override {
    GameObject::Create("AdManager")->AddComponent<AdManager>();
    character = GameObject::Create("Character");
    character->SetTag("Player");
    character->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* cap = character->AddComponent<CapsuleCollider>();
    cap->SetRadius(0.3f);
    cap->SetHeight(1.8f);
    cap->SetCenter({0, 0.9f, 0});
    stats = character->AddComponent<CharStats>();

    GameObject* ui = GameObject::Create("Canvas");
    stats->ChangePetBtn = GameObject::Create("ChangePetBtn", ui->transform());
    stats->ChangePetBtn->SetActive(false);
    stats->PetName = GameObject::Create("PetName", ui->transform());
    stats->PetName->SetActive(false);
    stats->_Name = stats->PetName->AddComponent<Text>();
    phone = GameObject::Create("Phone", ui->transform());
    stats->pHONE = phone;
    pm = phone->AddComponent<PhoneManager>();
    // The first screen and the pet panel start on and the home screen off, the reverse of what a
    // finished phone choice must leave behind.
    pm->mainScreen = GameObject::Create("WannaWatch", phone->transform());
    pm->MainMenuPhone = GameObject::Create("Home", phone->transform());
    pm->MainMenuPhone->SetActive(false);
    pm->PetPanel = GameObject::Create("PetPanel", phone->transform());

    for (int i = 0; i < kPets; ++i) {
      const std::string n = std::to_string(i);
      pets.push_back(GameObject::Create("Pet" + n, character->transform()));
      pets.back()->SetActive(i == 0);
      GameObject* d = GameObject::Create("DemoPet" + n);
      d->SetTag("Pet");
      // World pet i stands at x = 10 + 4i, so pet 3 is at 22. The 4 m spacing far exceeds a pet's
      // 0.6 m reach plus the character's 0.3 m radius, so the character touches one pet at a time.
      d->transform()->SetPosition({10.0f + 4 * i, 0.5f, 0});
      auto* near = d->AddComponent<BoxCollider>();  // the pet's reach, a trigger
      near->SetSize({0.6f, 1, 1});
      near->SetIsTrigger(true);
      d->AddComponent<DogId>()->ID = i;
      // Pet 0 starts as the companion, so its world counterpart is the one that is hidden.
      d->SetActive(i != 0);
      demo.push_back(d);
      marks.push_back(GameObject::Create("Mark" + n, phone->transform()));
      marks.back()->SetActive(i == 0);
      stats->Pets.push_back(pets.back());
      stats->DemoPets.push_back(d);
      stats->Pets_btn.push_back(marks.back());
      stats->PetsNames.push_back("Name" + n);
    }
    tw.StepFrames(1);
  }
  // Checks every index, so a previous companion or phone mark left on fails as surely as a missing
  // new one.
  void ExpectOnlyCompanion(int k) {
    for (int i = 0; i < kPets; ++i) {
      EXPECT_EQ(pets[i]->activeSelf(), i == k) << "pet " << i;
      EXPECT_EQ(marks[i]->activeSelf(), i == k) << "mark " << i;
    }
  }
};

TEST_F(CharStatsTest, walking_into_a_world_pet_and_taking_it_makes_it_the_companion) {
  character->transform()->SetPosition({22, 0, 0});  // world pet 3
  tw.StepFrames(3);
  EXPECT_EQ(stats->petid, 3);
  EXPECT_TRUE(stats->ChangePetBtn->activeSelf());

  // Taken before the adoption, so the comparison below counts just the request made by ChangePet.
  const int interstitials = tw.ads().interstitialRequests;
  stats->ChangePet();
  ExpectOnlyCompanion(3);
  for (int i = 0; i < kPets; ++i) EXPECT_EQ(demo[i]->activeSelf(), i != 3) << "demo " << i;
  EXPECT_FALSE(stats->ChangePetBtn->activeSelf());
  EXPECT_TRUE(stats->PetName->activeSelf());
  EXPECT_EQ(stats->_Name->text, "Name3");
  EXPECT_EQ(tw.ads().interstitialRequests, interstitials + 1);
  EXPECT_EQ(tw.analytics().Count("Pet_Changed_By_Env"), 1);
  // The event name is the prefix Pet_Env_Name followed by the pet's own name, here Name3.
  EXPECT_EQ(tw.analytics().Count("Pet_Env_NameName3"), 1);
  // The two steps bracket the name's display time: visible 5.8 s after the adoption, hidden by 6.2
  // s.
  tw.StepSeconds(5.8f);
  EXPECT_TRUE(stats->PetName->activeSelf());
  tw.StepSeconds(0.4f);
  EXPECT_FALSE(stats->PetName->activeSelf());
}

TEST_F(CharStatsTest, leaving_any_collider_hides_the_take_button) {
  character->transform()->SetPosition({22, 0, 0});
  tw.StepFrames(3);
  ASSERT_TRUE(stats->ChangePetBtn->activeSelf());
  // The pets stand along z = 0, so this position is out of reach of them all, and losing contact
  // has to hide the button.
  character->transform()->SetPosition({0, 0, -20});
  tw.StepFrames(3);
  EXPECT_FALSE(stats->ChangePetBtn->activeSelf());
}

TEST_F(CharStatsTest, a_pet_chosen_on_the_phone_follows_after_the_video_and_the_phone_closes) {
  stats->ChangePetMobile(5);
  EXPECT_EQ(tw.analytics().Count("Pet_Changed_By_Mbl"), 1);
  ExpectOnlyCompanion(0);  // nothing before the video is watched
  tw.StepSeconds(1);
  ExpectOnlyCompanion(5);
  // The phone route doesn't touch the world's pets: pet 5 stays visible there, and pet 0 stays
  // hidden although it is no longer the companion.
  for (int i = 0; i < kPets; ++i) EXPECT_EQ(demo[i]->activeSelf(), i != 0) << "demo " << i;
  EXPECT_FALSE(phone->activeSelf());
  EXPECT_FALSE(pm->mainScreen->activeSelf());
  EXPECT_TRUE(pm->MainMenuPhone->activeSelf());
  EXPECT_FALSE(pm->PetPanel->activeSelf());
  EXPECT_TRUE(stats->PetName->activeSelf());
  EXPECT_EQ(stats->_Name->text, "Name5");
  EXPECT_EQ(tw.analytics().Count("Pet_Mbl_NameName5"), 1);
}

TEST_F(CharStatsTest, a_pet_adopted_in_the_world_then_changed_from_the_phone) {
  // Setting petid directly takes the place of walking into pet 2, since ChangePet works from that
  // index.
  stats->petid = 2;
  stats->ChangePet();
  ExpectOnlyCompanion(2);
  tw.StepSeconds(1);  // the interstitial closes
  stats->ChangePetMobile(6);
  tw.StepSeconds(1);
  ExpectOnlyCompanion(6);
  // The phone leaves the world's pets as the last adoption set them.
  for (int i = 0; i < kPets; ++i) EXPECT_EQ(demo[i]->activeSelf(), i != 2) << "demo " << i;
}

TEST_F(CharStatsTest, phone_choices_that_earn_nothing_adopt_nothing) {
  struct Case {
    const char* name;
    RewardedOutcome outcome;
    bool noAdManager;
  };
  for (const Case& c : {Case{"closed early", RewardedOutcome::Close, false},
                        Case{"no video", RewardedOutcome::Unavailable, false},
                        Case{"no ad manager", RewardedOutcome::Complete, true}}) {
    SCOPED_TRACE(c.name);
    tw.ads().settings.rewarded = c.outcome;
    // The handler isn't put back afterwards, so this case has to remain the last one.
    if (c.noAdManager) stats->handler = nullptr;
    tw.analytics().Clear();
    stats->ChangePetMobile(4);
    tw.StepSeconds(1);
    ExpectOnlyCompanion(0);
    // The event is counted when the choice is made, so it appears even though no pet is adopted.
    EXPECT_EQ(tw.analytics().Count("Pet_Changed_By_Mbl"), 1);
  }
}

TEST_F(CharStatsTest, without_an_ad_manager_the_world_pet_is_still_adopted) {
  // Unlike the phone route, the world route doesn't depend on a reward, so without a handler the
  // adoption goes ahead.
  stats->handler = nullptr;
  stats->petid = 1;
  stats->ChangePet();
  ExpectOnlyCompanion(1);
  EXPECT_EQ(tw.analytics().Count("Pet_Changed_By_Env"), 1);
}

TEST_F(CharStatsTest,
       a_pet_index_above_seven_gets_no_banner_and_one_outside_the_lists_changes_nothing) {
  // Pets grows to ten entries while the world pets, marks and names stay at eight. Index 8 is
  // therefore valid for the companion but past the end of the other three lists.
  for (int i = 0; i < 2; ++i) {
    pets.push_back(GameObject::Create("Extra", character->transform()));
    pets.back()->SetActive(false);
    stats->Pets.push_back(pets.back());
  }
  stats->petid = 8;  // a ninth pet, with no mark or name
  stats->ChangePet();
  EXPECT_TRUE(pets[8]->activeSelf());
  EXPECT_FALSE(pets[0]->activeSelf());
  EXPECT_FALSE(stats->PetName->activeSelf());
  // With no name at index 8, the event is the bare prefix.
  EXPECT_EQ(tw.analytics().Count("Pet_Env_Name"), 1);

  // 40 lies outside even the companions' list, so the call must log the index and leave pet 8 in
  // place.
  stats->petid = 40;
  stats->ChangePet();
  EXPECT_TRUE(pets[8]->activeSelf());
  EXPECT_TRUE(tw.logs().Contains("no pet with index 40"));
}

}  // namespace
}  // namespace tv
