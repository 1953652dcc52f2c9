/*
 * Exercises the services around the game: sharing, cross-promotion, outgoing links, analytics and
 * attribution start-up, and showing a picked photo. The fixtures build components in a TestWorld,
 * and the tests observe them through the simulated device's records, the captured log and the
 * inventory's promotion count. That count is shared state: both the link button and the promotion
 * check raise it, and the check reads it to decide on its popup. The photo fixture extends the
 * services one with a camera and a loader, and writes its own image files for the picker to
 * return.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/monetisation/AttributionInit.h"
#include "game/monetisation/CrossPromoManager.h"
#include "game/monetisation/CrossPromotion.h"
#include "game/monetisation/CustomOpenLink.h"
#include "game/monetisation/MyAnalytics.h"
#include "game/monetisation/PhotoLoader.h"
#include "game/monetisation/ShareManager.h"
#include "game/profile/PlayerInventory.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/Attribution.h"
#include "platform/host/Host.h"
#include "tests/testkit/TestWorld.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace tv {
namespace {

constexpr float kDt = 1.0f / 60.0f;

struct ServicesTest : ::testing::Test {
  test::TestWorld tw;
  PlayerInventory* inv = nullptr;
  void SetUp() override {
    World::ConstructionScope scope;
    inv = GameObject::Create("PlayerInventory")->AddComponent<PlayerInventory>();
  }
  DesktopDevice& device() { return tw.host().device(); }
};

TEST_F(ServicesTest, the_share_text_is_the_invitation_then_the_link_and_goes_to_the_share_sheet) {
  ShareManager* share = GameObject::Create("Share")->AddComponent<ShareManager>();
  share->GameSmartLink = "https://play.example.org/tarvolo";
  EXPECT_EQ(share->ShareText(false),
            "جرب هذي اللعبة مرة حلوة\n #Tarvolo#Qamzora\nhttps://play.example.org/tarvolo");
  // The flag changes just the space between the two tags; the invitation, the line breaks and the
  // link stay the same.
  EXPECT_EQ(share->ShareText(true),
            "جرب هذي اللعبة مرة حلوة\n #Tarvolo #Qamzora\nhttps://play.example.org/tarvolo");
  EXPECT_EQ(share->FirstTimeShareReward, 500);
  EXPECT_EQ(ShareManager::Instance.get(), share);

  // No clipboard (headless): the text is in a log line. With one: copied, and a toast says so.
  share->ShareNow(false);
  EXPECT_TRUE(tw.logs().Contains("Share sheet: "));
  std::string clipboard;
  // Returning true reports a successful copy. The lambda refers to a local string while the device
  // belongs to the fixture, so the writer is cleared straight after the press, before the string
  // goes out of scope.
  device().clipboardWriter = [&](const std::string& t) {
    clipboard = t;
    return true;
  };
  share->ShareNow(false);
  device().clipboardWriter = nullptr;
  EXPECT_EQ(clipboard, share->ShareText(false));
  // Two presses give one toast, because the first had no clipboard to copy to, yet both texts are
  // recorded as shared.
  ASSERT_EQ(device().toasts().size(), 1u);
  EXPECT_EQ(device().sharedTexts().size(), 2u);
}

TEST_F(ServicesTest, the_promotion_popup_shows_below_the_count_and_the_link_adds_four) {
  struct Case {
    const char* what;
    int storedCount;  // -1: never stored
    bool followLinkFirst;
    bool popupShown;
    int countAfter;
  };
  // The popup shows while the count is below 2, and showing it adds one: 0 becomes 1, 1 becomes 2,
  // and at 2 nothing changes. Following the link adds 4 at once, so 0 becomes 4 and the check that
  // follows finds the limit already passed.
  const Case cases[] = {
      {"a fresh profile sees it", -1, false, true, 1},
      {"count 1: once more", 1, false, true, 2},
      {"count 2: nothing", 2, false, false, 2},
      {"following the link at 0 gives 4, and no popup", -1, true, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SetIncPromoCount adds to the count rather than replacing it, so adding the negated count
    // brings it to 0. After the first case it stands at 1: adding -1 gives 0, and the next line
    // then adds the stored 1 for the second case.
    inv->SetIncPromoCount(-inv->GetIncPromoCount());
    if (c.storedCount > 0) inv->SetIncPromoCount(c.storedCount);
    GameObject* popup = GameObject::Create("CrossPromoPopup");
    popup->SetActive(false);
    if (c.followLinkFirst) {
      auto* link = GameObject::Create("Link")->AddComponent<CustomOpenLink>();
      link->AndroidLink = "https://store.example.org/other-game";
      link->ButtonPress();
      EXPECT_EQ(device().openedUrls().back(), "https://store.example.org/other-game");
    }
    auto* promo = GameObject::Create("Promo")->AddComponent<CrossPromoManager>();
    promo->CrossPromoPopup = popup;
    promo->CrossPromoCheck();
    EXPECT_EQ(popup->activeSelf(), c.popupShown);
    EXPECT_EQ(inv->GetIncPromoCount(), c.countAfter);
    // The inventory is shared by the cases, but each one builds its own promo and popup, so both
    // are removed before the next begins.
    Destroy(promo->gameObject);
    Destroy(popup);
    tw.StepFrames(1);
  }
}

TEST_F(ServicesTest, a_link_that_is_not_a_web_address_is_refused_but_still_counts) {
  auto* link = GameObject::Create("Link")->AddComponent<CustomOpenLink>();
  link->AndroidLink = "file:///etc/passwd";
  link->ButtonPress();
  EXPECT_TRUE(device().openedUrls().empty());
  EXPECT_EQ(tw.logs().Count("OpenURL: refused"), 1);
  // The count goes up by the same 4 as for an opened page, so it follows the press and not the
  // outcome.
  EXPECT_EQ(inv->GetIncPromoCount(), 4);
}

TEST_F(ServicesTest, cross_promotion_shows_its_first_object) {
  auto* cp = GameObject::Create("CrossPromotion")->AddComponent<CrossPromotion>();
  cp->CallCrossPromoAd();  // an empty list does nothing
  GameObject* a = GameObject::Create("PromoA");
  GameObject* b = GameObject::Create("PromoB");
  a->SetActive(false);
  b->SetActive(false);
  // Order matters: the first entry is the one switched on, and the second stays off.
  cp->AdsArray = {a, b};
  cp->CallCrossPromoAd();
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
}

TEST_F(ServicesTest, start_up_logs_the_analytics_and_attribution_answers) {
  struct Case {
    DependencyStatus status;
    // The two codes are independent. startCode is what the initialization line reports, while
    // attError picks the callback: 0 gives the success line with the network pair, and 12 gives
    // the error line.
    int startCode, attError;
    const char* expected[2];
  };
  const Case cases[] = {
      {DependencyStatus::Available,
       0,
       0,
       {"Analytics: the service started", "attSuccessCallback =network=Organic"}},
      {DependencyStatus::UnavailableMissing,
       3,
       12,
       {"dependencies are not available: 3", "errorCode = 12"}},
  };
  for (const Case& c : cases) {
    tw.logs().Clear();
    // Analytics and Attribution are driven through static calls, so a case could inherit the
    // previous one's state. Switching collection off first means that finding it on below proves
    // this case's start-up did it.
    Analytics::SetAnalyticsCollectionEnabled(false);
    Analytics::SetDependencyStatus(c.status);
    Attribution::SetAnswers(c.startCode, c.attError, {{"network", "Organic"}});
    GameObject* go = GameObject::Create("Services");
    go->AddComponent<MyAnalytics>();
    // The key is assigned after AddComponent but before the frames run, so the component has to
    // read it during those frames and not while it is being added.
    go->AddComponent<AttributionInit>()->AppKey = "b762833efafa8db3";
    tw.StepFrames(2);
    // The lines are counted rather than merely looked for, so a callback that reported twice would
    // fail as well.
    for (const char* line : c.expected) EXPECT_EQ(tw.logs().Count(line), 1) << line;
    // A non-zero start code is still reported as a success, with the code.
    EXPECT_EQ(tw.logs().Count("initialization Success: " + std::to_string(c.startCode)), 1);
    EXPECT_EQ(Analytics::collectionEnabled(), c.status == DependencyStatus::Available);
    EXPECT_EQ(Attribution::preInitKeys().back(), "b762833efafa8db3");
    EXPECT_EQ(Attribution::initKeys().back(), "b762833efafa8db3");
    ASSERT_TRUE(Attribution::lastConfig());
    EXPECT_TRUE(Attribution::lastConfig()->logOutput);
    EXPECT_FALSE(Attribution::lastConfig()->debugMode);
    Destroy(go);
    tw.StepFrames(1);
  }
}

TEST_F(ServicesTest, a_malformed_app_key_setting_starts_no_attribution_and_never_logs_the_key) {
  // Comparing with a size taken beforehand keeps the check valid whatever keys the static list
  // already holds.
  const size_t before = Attribution::initKeys().size();
  GameObject::Create("Services")->AddComponent<AttributionInit>()->AppKey = "B7F0-not-a-key";
  tw.StepFrames(2);
  EXPECT_EQ(Attribution::initKeys().size(), before);
  EXPECT_EQ(tw.logs().Count("not 16 lower-case hex digits"), 1);
  // The refusal has to describe the problem without quoting the rejected value.
  EXPECT_FALSE(tw.logs().Contains("B7F0-not-a-key"));
}

// Pictures ------------------------------------------------------------------------------------

struct PhotoTest : ServicesTest {
  PhotoLoader* loader = nullptr;
  // Runs the base set-up first, so the inventory exists here too. The camera stands at z = 0, the
  // point from which the quad's distance is measured.
  void SetUp() override {
    ServicesTest::SetUp();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->transform()->SetPosition(Vector3(0, 1, 0));
    loader = GameObject::Create("PhotoLoader")->AddComponent<PhotoLoader>();
  }
  // Writes a uniform picture with four channels, every byte 128. Widening w before the
  // multiplication makes the whole product a size_t, and w * 4 is the length of a row in bytes.
  std::filesystem::path WritePng(const std::string& name, int w, int h) {
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4, 128);
    const auto path = tw.dataDir() / name;
    EXPECT_TRUE(stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4));
    return path;
  }
  std::filesystem::path WriteBytes(const std::string& name, const std::string& bytes) {
    const auto path = tw.dataDir() / name;
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before the loader opens the path.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
};

TEST_F(PhotoTest, a_wide_picture_shows_on_a_half_high_quad_for_five_seconds) {
  // Sets the answer the simulated picker will give, so it has to come before the pick.
  device().nextPickedImage = WritePng("wide.png", 1024, 512);
  loader->PickImageDelayed();
  EXPECT_TRUE(tw.logs().Contains("Picked"));
  EXPECT_TRUE(tw.logs().Contains("Permission result: Granted"));
  EXPECT_TRUE(tw.logs().Contains("Image path: "));
  ASSERT_TRUE(loader->shownQuad);
  ASSERT_TRUE(loader->shownPicture);
  EXPECT_EQ(loader->shownPicture->width, 512);  // no larger than 512 on its longest side
  EXPECT_EQ(loader->shownPicture->height, 256);
  Transform* q = loader->shownQuad->transform();
  // 1024 x 512 is halved to 512 x 256 to fit the limit, and the quad keeps that shape: its height
  // is 256 / 512 = 0.5 of its width.
  EXPECT_FLOAT_EQ(q->localScale().y, 0.5f);
  EXPECT_FLOAT_EQ(q->localScale().x, 1.0f);
  EXPECT_NEAR(q->position().z, 2.5f, 1e-4);  // in front of the camera, which faces +Z
  // The two steps bracket the five seconds: still shown at 4.9 s, gone at 5.1 s, quad and picture
  // together.
  tw.StepSeconds(4.9f, kDt);
  EXPECT_TRUE(loader->shownQuad);
  tw.StepSeconds(0.2f, kDt);
  EXPECT_FALSE(loader->shownQuad);
  EXPECT_FALSE(loader->shownPicture);
}

TEST_F(PhotoTest, damaged_pictures_give_one_log_line_each_and_show_nothing) {
  std::string png;
  {
    // A valid 4 x 4 file is written and read back as raw material for the damaged variants. The
    // inner block closes the input stream once the bytes are copied.
    const auto p = WritePng("good.png", 4, 4);
    std::ifstream in(p, std::ios::binary);
    png.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::string huge = png;
  // In a PNG the width starts at byte 16 and the height at byte 20, each as four bytes with the
  // highest first. 30000 is 0x7530, so the loop writes 00 00 75 30 into both. The pixel data and
  // the header checksum remain those of the 4 x 4 picture.
  for (int i = 0; i < 4; ++i)
    huge[16 + i] = huge[20 + i] = static_cast<char>((30000 >> (24 - 8 * i)) & 0xff);
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"truncated", png.substr(0, png.size() / 2)},
      {"not a png", "\xff\xd8\xff\xe0 a jpeg pretends to be a picture here"},
      {"30000 x 30000 header", huge},
      {"zero size", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tw.logs().Clear();
    // The case's index in the array names its file, bad_0.png to bad_3.png, so no case overwrites
    // another's picture.
    device().nextPickedImage =
        WriteBytes(std::string("bad_") + std::to_string(&c - cases) + ".png", c.bytes);
    loader->PickImage(512);
    EXPECT_EQ(tw.logs().Count("Couldn't load texture from "), 1);
    EXPECT_FALSE(loader->shownQuad);
  }
  // A cancelled pick ends quietly after the permission line.
  tw.logs().Clear();
  // nextPickedImage still points at the last damaged file, so the missing path line shows that
  // cancelling takes precedence over it.
  device().pickCancelled = true;
  loader->PickImage(512);
  EXPECT_TRUE(tw.logs().Contains("Permission result: "));
  EXPECT_FALSE(tw.logs().Contains("Image path: "));
}

}  // namespace
}  // namespace tv
