// Where a label's letters land in its box: Arabic paragraphs read from the right, so their left
// and right alignments swap; Latin ones keep theirs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/qa/QaTargets.h"
#include "app/ui/TextRenderer.h"
#include "app/ui/UiLayout.h"
#include "engine/core/GameObject.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

enum class Side { Left, Centre, Right };

struct Case {
  const char* text;
  TextAnchor alignment;
  Side ink;
};

const std::vector<Case> kCases = {
    {"العب الآن", TextAnchor::UpperLeft, Side::Right},
    {"العب الآن", TextAnchor::MiddleLeft, Side::Right},
    {"العب الآن", TextAnchor::LowerRight, Side::Left},
    {"العب الآن", TextAnchor::MiddleCenter, Side::Centre},
    // A paragraph that opens in Arabic is right to left even with a Latin word and digits in it.
    {"المستوى 3 BMX", TextAnchor::UpperLeft, Side::Right},
    {"Play now", TextAnchor::UpperLeft, Side::Left},
    {"Play now", TextAnchor::MiddleRight, Side::Right},
    {"Play now", TextAnchor::LowerCenter, Side::Centre},
    // One opening in Latin stays left to right.
    {"BMX المستوى", TextAnchor::MiddleLeft, Side::Left},
};

const char* Name(Side s) {
  return s == Side::Left ? "left" : s == Side::Right ? "right" : "centre";
}

TEST(TextAlignmentTest, arabic_labels_mirror_left_and_right_and_latin_labels_keep_them) {
  test::TestWorld tw;
  TextRenderer text;
  std::string why;
  ASSERT_TRUE(text.Init(why)) << why;

  auto* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  auto* rt = GameObject::Create("Label", canvas->transform())->AddComponent<RectTransform>();
  rt->SetSizeDelta({600, 80});
  auto* label = rt->gameObject->AddComponent<Text>();

  for (const Case& c : kCases) {
    label->text = c.text;
    label->alignment = c.alignment;
    UiLayout layout;
    layout.Build(tw.world(), 1280, 720);
    UiBox box;
    for (const UiItem& it : layout.items())
      if (it.go == rt->gameObject) box = it.box;
    ASSERT_FALSE(box.Empty());

    const TextRenderer::Bitmap& bm = text.Render(label->text, 28, false);
    ASSERT_GT(bm.width, 0) << c.text;
    const UiBox at = PlaceText(box, label->alignment, static_cast<float>(bm.width),
                               static_cast<float>(bm.height), bm.rightToLeft);
    // The lit columns of the picture, on the screen.
    int first = bm.width, last = -1;
    for (int y = 0; y < bm.height; ++y)
      for (int x = 0; x < bm.width; ++x)
        if (bm.alpha[static_cast<size_t>(y * bm.width + x)] > 128) {
          first = std::min(first, x);
          last = std::max(last, x);
        }
    ASSERT_GE(last, first) << c.text;
    const float inkLeft = at.x0 + first, inkRight = at.x0 + last;
    const float mid = (box.x0 + box.x1) / 2;
    const std::string what = std::string(c.text) + " should sit " + Name(c.ink);
    EXPECT_GE(inkLeft, box.x0 - 1) << what;
    EXPECT_LE(inkRight, box.x1 + 1) << what;
    switch (c.ink) {
      case Side::Left:
        EXPECT_LT(inkRight, mid) << what;
        EXPECT_LT(inkLeft - box.x0, 8) << what;
        break;
      case Side::Right:
        EXPECT_GT(inkLeft, mid) << what;
        EXPECT_LT(box.x1 - inkRight, 8) << what;
        break;
      case Side::Centre:
        EXPECT_NEAR((inkLeft + inkRight) / 2, mid, 8) << what;
        break;
    }
  }
}

// The screen columns a text's letters cover in its laid-out box, as the window draws them.
struct Ink {
  float left = 0, right = -1;
};

Ink InkOf(TextRenderer& text, const UiLayout& layout, const GameObject* go, const Text& look,
          const std::string& words) {
  for (const UiItem& it : layout.items()) {
    if (it.go != go) continue;
    const TextRenderer::Bitmap& bm =
        text.Render(words, static_cast<int>(std::lround(look.fontSize * it.scale)), false);
    const UiBox at = PlaceText(it.box, look.alignment, static_cast<float>(bm.width),
                               static_cast<float>(bm.height), bm.rightToLeft);
    int first = bm.width, last = -1;
    for (int y = 0; y < bm.height; ++y)
      for (int x = 0; x < bm.width; ++x)
        if (bm.alpha[static_cast<size_t>(y * bm.width + x)] > 128) {
          first = std::min(first, x);
          last = std::max(last, x);
        }
    return {at.x0 + first, at.x0 + last};
  }
  return {};
}

GameObject* At(const std::string& path) {
  qa::LookupProblem p;
  return qa::OwnerObject(qa::FindTarget("path:" + path, p));
}

// The free-cash notice reads as one line with its count-down: its words start just after the
// timer's digits, in Arabic and in English, not at the far end of a wide box.
TEST(TextAlignmentTest, the_free_cash_notice_sits_next_to_its_count_down) {
  test::TestWorld tw({.installGame = true});
  TextRenderer text;
  std::string why;
  ASSERT_TRUE(text.Init(why)) << why;
  PlayerPrefs::SetInt("Mode", 1);
  PlayerPrefs::SetInt("levelNo", 0);
  tw.LoadScene("MainGameScene");
  tw.StepSeconds(1);
  GameObject* timer = At("FreeCashCountDown/SpinTime");
  GameObject* notice = At("FreeCashCountDown/AdsLoad");
  GameObject* english = At("FreeCashCountDown/AdsLoad/EN");
  ASSERT_TRUE(timer && notice && english);
  notice->SetActive(true);
  english->SetActive(true);  // laid out where it would show
  UiLayout layout;
  layout.Build(tw.world(), 1280, 720);
  const Text& clock = *timer->GetComponent<Text>();
  const Ink digits = InkOf(text, layout, timer, clock, clock.text);
  ASSERT_GE(digits.right, digits.left);
  // The English words take the Arabic text's look when they show.
  const Text& look = *notice->GetComponent<Text>();
  const struct {
    const char* what;
    Ink ink;
  } kWords[] = {
      {"arabic", InkOf(text, layout, notice, look, look.text)},
      {"english", InkOf(text, layout, english, look, english->GetComponent<Text>()->text)}};
  for (const auto& w : kWords) {
    SCOPED_TRACE(w.what);
    ASSERT_GE(w.ink.right, w.ink.left);
    EXPECT_GT(w.ink.left, digits.right + 4);
    EXPECT_LT(w.ink.left, digits.right + 40);
  }
}

}  // namespace
}  // namespace tv
