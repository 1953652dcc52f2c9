// The result screen's stop-the-arrow multiplier in a real window: a click on the result screen's
// multiplier button opens it over the results, its segments are drawn, its arrow sweeps across
// them, and a click on STOP halts the arrow over a segment that lights up.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "app/HeadlessRunner.h"
#include "app/window/GameView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/PlayerPrefs.h"
#include "game/gameplay/MiniGameController.h"
#include "game/gameplay/ScoreManager.h"
#include "tests/app/window/WindowFixture.h"

namespace tv::test {
namespace {

struct Shot {
  int w = 0, h = 0;
  std::vector<uint8_t> px;  // RGB rows from the top
  const uint8_t* At(int x, int y) const { return &px[static_cast<size_t>((y * w + x) * 3)]; }
  // Pixels of a box (rows from the top) that differ clearly from another picture.
  int Changed(const Shot& o, int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint8_t *a = At(x, y), *b = o.At(x, y);
        if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60) ++n;
      }
    return n;
  }
  // Mean column of the arrow's red in a band of rows; -1 when there is none.
  float RedColumn(int x0, int x1, int y0, int y1) const {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = At(x, y);
        if (p[0] > 170 && p[1] < 90 && p[2] < 90) sum += x, ++n;
      }
    return n ? static_cast<float>(sum / n) : -1.0f;
  }
  // Share of a box's pixels that are the lit segment's yellow.
  float Yellow(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = At(x, y);
        if (p[0] > 200 && p[1] > 170 && p[2] < 120) ++n;
      }
    return static_cast<float>(n) / static_cast<float>(std::max(1, (x1 - x0) * (y1 - y0)));
  }
};

class MultiplierPanelWindowTest : public WindowFixture {
 protected:
  MultiplierPanelWindowTest() : WindowFixture(true) {}
  Shot Picture() { return Grab<Shot>(); }
};

TEST_F(MultiplierPanelWindowTest, the_result_panel_draws_its_segments_sweeps_its_arrow_and_stops) {
  PlayerPrefs::SetInt("Mode", 1);
  PlayerPrefs::SetInt("levelNo", 0);
  ASSERT_TRUE(runner->LoadScene("MainGameScene"));
  Seconds(3);
  ASSERT_TRUE(ScoreManager::instance && MiniGameController::Instance);
  ScoreManager::instance->TotalScoreCounter = 12345;
  MiniGameController::Instance->FinalGameOver();
  Seconds(1.2);  // the result screen is up

  Transform* ui = MiniGameController::Instance->transform->root();
  Transform* found = ui->Find("Canvas/ResultScreen/Multiplier");
  ASSERT_NE(found, nullptr);
  GameObject* button = found->gameObject;
  ASSERT_NE(found = ui->Find("ResultMultiplierPanel"), nullptr);
  GameObject* panel = found->gameObject;
  Box open;
  ASSERT_TRUE(BoxOf(button, open)) << "the result screen's multiplier button is not on screen";
  const Shot results = Picture();
  Click(open);
  ASSERT_TRUE(panel->activeSelf()) << "a click on the multiplier button did not open the panel";

  Transform* row = panel->transform()->Find("Row");
  GameObject* arrow = panel->transform()->Find("Arrow")->gameObject;
  Box rowBox, arrowBox;
  ASSERT_TRUE(BoxOf(row->gameObject, rowBox));
  ASSERT_TRUE(BoxOf(arrow, arrowBox));
  // The row sits in the middle of the screen, a little more than half its width.
  EXPECT_GT(rowBox.x1 - rowBox.x0, 300);
  EXPECT_NEAR(rowBox.cx(), 320, 4);
  const Shot a = Picture();
  Keep("result_multiplier_open");
  // The segments cover what the results showed there.
  const int area = (rowBox.x1 - rowBox.x0) * (rowBox.y1 - rowBox.y0);
  EXPECT_GT(a.Changed(results, rowBox.x0, rowBox.y0, rowBox.x1, rowBox.y1), area / 2);
  // Each multiplier segment is drawn in its own colour.
  for (const char* name : {"2", "3", "4"}) {
    SCOPED_TRACE(name);
    Box seg;
    ASSERT_TRUE(BoxOf(row->Find(name)->gameObject, seg));
    const uint8_t* p = a.At(seg.x0 + 3, seg.y0 + 3);
    EXPECT_GT(std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}), 60);  // coloured
  }

  // The arrow's red needle, above the row, moves from one frame to the next.
  const int band0 = arrowBox.y0, band1 = rowBox.y0;
  const float x0 = a.RedColumn(rowBox.x0 - 20, rowBox.x1 + 20, band0, band1);
  ASSERT_GE(x0, 0) << "no red needle above the row";
  Seconds(0.2);
  const Shot b = Picture();
  const float x1 = b.RedColumn(rowBox.x0 - 20, rowBox.x1 + 20, band0, band1);
  ASSERT_GE(x1, 0);
  EXPECT_GT(std::abs(x1 - x0), 20.0f) << "the arrow did not move";

  // A click on STOP halts it; the segment under it lights up.
  Box stop;
  ASSERT_TRUE(BoxOf(panel->transform()->Find("StopBtn")->gameObject, stop));
  Click(stop);
  Seconds(0.1);
  const Shot c = Picture();
  Seconds(0.2);
  const Shot d = Picture();
  Keep("result_multiplier_stopped");
  const float held = c.RedColumn(rowBox.x0 - 20, rowBox.x1 + 20, band0, band1);
  EXPECT_NEAR(d.RedColumn(rowBox.x0 - 20, rowBox.x1 + 20, band0, band1), held, 1.0f);
  int lit = 0;
  for (const auto& seg : row->gameObject->children()) {
    GameObject* light = seg->transform()->GetChild(1)->gameObject;
    if (!light->activeSelf()) continue;
    ++lit;
    Box s;
    ASSERT_TRUE(BoxOf(seg.get(), s));
    EXPECT_GE(held, s.x0 - 2);  // under the arrow
    EXPECT_LE(held, s.x1 + 2);
    EXPECT_GT(c.Yellow(s.x0, s.y0, s.x1, s.y1), 0.3f);
  }
  EXPECT_GE(lit, 1);
}

}  // namespace
}  // namespace tv::test
