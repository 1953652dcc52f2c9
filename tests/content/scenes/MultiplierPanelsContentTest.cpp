// The shipped stop-the-arrow panels: their arrow and segments are UI on the panel's own screen
// canvas, and where the arrow halts on that canvas picks the segment its trigger meets.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIInput.h"
#include "platform/packages/TweenPlayer.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

// Reads the second child of each segment under Row and collects the names of the segments where
// that child is switched on. Names come in child order with a space after each, so a single hit
// gives "3 ", none gives an empty string, and two lit at once would give a longer string that
// fails the comparison.
std::string LitSegments(GameObject* panel) {
  std::string lit;
  for (const auto& seg : panel->transform()->Find("Row")->gameObject->children())
    if (seg->transform()->GetChild(1)->gameObject->activeSelf()) lit += seg->name() + " ";
  return lit;
}

TEST(MultiplierPanelsContentTest, the_arrow_stopped_on_screen_lights_the_segment_drawn_under_it) {
  test::TestWorld tw({.installGame = true});
  struct Case {
    float x;  // canvas units from the row's middle
    const char* lit;
  };
  for (const char* prefab : {"MenuMultiplierPanel", "ResultMultiplierPanel"}) {
    for (const Case& c : {Case{-200, "2 "}, Case{-160, "2 "}, Case{0, "3 "}, Case{45, "3 "},
                          Case{200, "4 "}, Case{-100, "Gap "}, Case{290, "Gap "}}) {
      SCOPED_TRACE(std::string(prefab) + " at " + std::to_string(c.x));
      // Each case gets its own panel, because the stop button leaves the arrow's tween paused.
      GameObject* panel = Instantiate(prefab, Vector3(0, 500, 0), QuatIdentity());
      ASSERT_NE(panel, nullptr);
      auto* canvas = panel->GetComponent<Canvas>();
      ASSERT_TRUE(canvas && canvas->isRootCanvas());
      EXPECT_NE(canvas->renderMode, Canvas::RenderMode::WorldSpace);
      panel->SetActive(true);
      tw.StepFrames(2);
      GameObject* arrow = panel->transform()->Find("Arrow")->gameObject;
      auto* rt = arrow->GetComponent<RectTransform>();
      ASSERT_TRUE(rt);
      EXPECT_TRUE(arrow->GetComponent<TweenPlayer>()->isPlaying());
      // With its collider off, the sweeping arrow cannot meet a segment before the button is
      // tapped.
      EXPECT_FALSE(arrow->GetComponent<BoxCollider>()->enabled());
      // Each segment's label is drawn text with its multiplier.
      auto* label = panel->transform()->Find("Row/3/Label")->gameObject->GetComponent<Text>();
      ASSERT_TRUE(label);
      EXPECT_EQ(label->text, "x3");

      // The tap has to come before the arrow is placed by hand: a tween that is still playing
      // could carry it away from c.x.
      ASSERT_EQ(UIInput::Tap(panel->transform()->Find("StopBtn")->gameObject),
                UIInput::TapResult::Clicked);
      EXPECT_TRUE(arrow->GetComponent<TweenPlayer>()->isPaused());
      rt->SetAnchoredPosition({c.x, rt->anchoredPosition().y});
      tw.StepFrames(3);
      EXPECT_EQ(LitSegments(panel), c.lit);
      Destroy(panel);
      // Gives the destruction a frame to finish before the next panel is made in the same world.
      tw.StepFrames(1);
    }
  }
  // Checked once for the whole run: two prefabs at seven positions make fourteen panels in one
  // world.
  EXPECT_EQ(tw.logs().ErrorCount(), 0);
}

}  // namespace
}  // namespace tv
