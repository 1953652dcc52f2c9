/*
 * Feeds raw touch, key, axis and tilt events into Input and checks what game code would read on
 * the following frames. Touch and key events wait until BeginFrame() makes them visible, whereas a
 * fed axis value or acceleration can be read at once. Input's state is static, so the fixture
 * resets it before and after each test.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

// Frames are stepped by hand (BeginFrame) so the cases read frame by frame.
struct InputTest : ::testing::Test {
  test::TestWorld tw;
  InputTest() { Input::Reset(); }
  ~InputTest() override { Input::Reset(); }
  // Takes a position in the current touch list, not a finger id: finger 3 below is read at index
  // 0.
  static TouchPhase Phase(int i = 0) { return Input::GetTouch(i).phase; }
};

TEST_F(InputTest, touch_phases_age_frame_by_frame) {
  Input::FeedTouchDown(3, {100, 100});
  EXPECT_EQ(Input::touchCount(), 0);  // seen from the next frame on
  Input::BeginFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Phase(), TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);

  Input::BeginFrame();
  EXPECT_EQ(Phase(), TouchPhase::Stationary);

  Input::FeedTouchMove(3, {110, 95});
  Input::FeedTouchMove(3, {120, 90});
  // Both moves fall into one frame and are merged: from (100, 100) to (120, 90) the delta is (20,
  // -10), and the halfway point is not reported.
  Input::BeginFrame();
  EXPECT_EQ(Phase(), TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, -10));
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(120, 90));

  Input::BeginFrame();
  EXPECT_EQ(Phase(), TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

  Input::FeedTouchUp(3, {120, 90});
  Input::BeginFrame();
  // A lifted finger stays in the list for one frame as Ended, then drops out on the next.
  EXPECT_EQ(Phase(), TouchPhase::Ended);
  Input::BeginFrame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, a_tap_between_two_frames_shows_its_begin_and_then_its_end) {
  // Press and release both arrive before a frame begins. The release is held back one frame, so
  // code that polls once per frame still sees the press.
  Input::FeedTouchDown(0, {5, 5});
  Input::FeedTouchUp(0, {5, 5});
  Input::FeedKey(KeyCode::Space, true);
  Input::FeedKey(KeyCode::Space, false);
  Input::BeginFrame();
  EXPECT_EQ(Phase(), TouchPhase::Began);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  Input::BeginFrame();
  EXPECT_EQ(Phase(), TouchPhase::Ended);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  Input::BeginFrame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
}

TEST_F(InputTest, two_fingers_keep_their_order_and_a_bad_index_is_a_logged_default) {
  Input::FeedTouchDown(7, {1, 1});
  Input::FeedTouchDown(2, {2, 2});
  Input::BeginFrame();
  ASSERT_EQ(Input::touchCount(), 2);
  // Order follows when the fingers went down, not their ids: 7 came first and stays at index 0.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
  tw.logs().Clear();
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
  EXPECT_EQ(tw.logs().ErrorCount(), 1);
}

TEST_F(InputTest, axes_ease_towards_the_keys_and_tilt_is_read_at_once) {
  // BeginFrame() is called without stepping the world's clock, so the frame length used for easing
  // is set by hand.
  Time::unscaledDeltaTime = 0.1f;
  Input::FeedKey(KeyCode::RightArrow, true);
  Input::BeginFrame();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  // The raw axis jumps straight to 1, while the eased one moves 3 units per second: 0.1 s gives
  // 0.3.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5f);
  // Five more frames would add up to 1.8 at that rate, so the exact 1 shows that the value is
  // clamped.
  for (int i = 0; i < 5; ++i) Input::BeginFrame();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  // Reversing snaps through zero first.
  Input::FeedKey(KeyCode::RightArrow, false);
  Input::FeedKey(KeyCode::A, true);
  Input::BeginFrame();
  // Starting from 1, easing straight down would give 0.7. Dropping to zero first and then moving
  // 0.3 the other way gives -0.3.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5f);
  Input::FeedAxis("Horizontal", 0.25f);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.25f);

  Input::FeedAcceleration({0.5f, -0.2f, -0.8f});
  EXPECT_EQ(Input::acceleration(), Vector3(0.5f, -0.2f, -0.8f));
  tw.logs().Clear();
  EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
  // Two reads of an unknown axis both return 0 but log a single error, so polling it per frame
  // does not flood the log.
  EXPECT_EQ(tw.logs().ErrorCount(), 1);
}

}  // namespace
}  // namespace tv
