/*
 * Runs the music player, the objects kept across scene loads, the settings helpers, the orbit
 * controls and the loading screen against simulated time. Each test makes its own world, builds a
 * few objects, steps up to just before and just after a moment of interest and compares the two.
 * Several of the classes keep a static instance, so those tests load scenes or create a second
 * copy to see which object stays. Fields a component needs at start are filled before the first
 * frame is stepped.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/io/SystemInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/cameras/PostProcessorShared.h"
#include "game/gameplay/LoadScene.h"
#include "game/gameplay/MusicPlayers.h"
#include "game/garage/GraphsControl.h"
#include "game/garage/OrbitCamera.h"
#include "game/garage/OrbitGarage.h"
#include "game/garage/OrbitListener.h"
#include "game/garage/ToggleSetter.h"
#include "game/garage/UIManager.h"
#include "game/monetisation/GamecenterManager.h"
#include "game/profile/PlayerInventory.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

// Clips live as long as the test; sources and players hold them by Ref.
struct Clips {
  std::vector<std::shared_ptr<AudioClip>> owned;
  // The pointer stays good as more clips are made, since a growing vector moves the shared_ptrs
  // and not the clips they own.
  AudioClip* Make(const std::string& name, float length) {
    owned.push_back(AudioClip::Create(name, length));
    return owned.back().get();
  }
};

// playOnAwake is off so that sound can only come from the player's own choice of track. The tracks
// have different lengths, which lets a test work out when the one it finds will end.
MusicPlayers* MakeMusicPlayer(Clips& clips) {
  World::ConstructionScope scope;
  GameObject* go = GameObject::Create("MusicPlayer");
  auto* mp = go->AddComponent<MusicPlayers>();
  auto* src = go->AddComponent<AudioSource>();
  src->playOnAwake = false;
  mp->source = src;
  mp->Music.emplace_back(clips.Make("Music/Track1", 2.0f));
  mp->Music.emplace_back(clips.Make("Music/Track2", 3.0f));
  return mp;
}

TEST(MusicPlayersTest, a_new_track_starts_once_the_last_has_played_out) {
  test::TestWorld tw;
  Clips clips;
  MusicPlayers* mp = MakeMusicPlayer(clips);
  tw.StepFrames(1);
  AudioSource* src = mp->source.get();
  ASSERT_TRUE(src->isPlaying());
  ASSERT_EQ(src->oneShots().size(), 1u);
  // Which track comes first is not assumed: the test reads its name and derives the length to wait
  // for.
  const std::string first = src->oneShots()[0].clip->name();
  const float length = first == "Music/Track1" ? 2.0f : 3.0f;

  // Just before the clip ends the same voice still plays; just after, another has started.
  tw.StepSeconds(length - 0.1f);
  ASSERT_EQ(src->oneShots().size(), 1u);
  // The start frame identifies the voice. The clip name would not do, because the next pick may be
  // the same track again.
  const long long startFrame = src->oneShots()[0].startFrame;
  // This carries the time from 0.1 s before the clip's end to 0.1 s after it.
  tw.StepSeconds(0.2f);
  EXPECT_TRUE(src->isPlaying());
  ASSERT_EQ(src->oneShots().size(), 1u);
  EXPECT_NE(src->oneShots()[0].startFrame, startFrame);

  // Muted music keeps its place in the playlist.
  src->mute = true;
  // Ten seconds outlasts both tracks, so a source that still plays has been given new ones while
  // muted.
  tw.StepSeconds(10);
  EXPECT_TRUE(src->isPlaying());
}

TEST(MusicPlayersTest, an_empty_playlist_plays_nothing) {
  test::TestWorld tw;
  Clips clips;
  MusicPlayers* mp = MakeMusicPlayer(clips);
  // Emptied before the first frame, so the player has no track to choose from when it starts
  // running.
  mp->Music.clear();
  tw.StepSeconds(1);
  EXPECT_FALSE(mp->source->isPlaying());
  EXPECT_EQ(tw.logs().ErrorCount(), 0);
}

TEST(MusicPlayersTest, reloading_the_menu_keeps_one_music_player) {
  test::TestWorld tw;
  Clips clips;
  // The menu builder makes a new player at each load, which is what a real scene would do. The
  // builders capture clips by reference, so clips must outlive the loads.
  SceneManager::SetBuildList(
      {{"Menu", [&](Scene&) { MakeMusicPlayer(clips); }}, {"Other", [](Scene&) {}}});
  tw.LoadScene("Menu");
  tw.StepFrames(1);
  MusicPlayers* first = MusicPlayers::instance.get();
  ASSERT_NE(first, nullptr);
  // "Other" has no player of its own and shows that the first one survives a load. The two "Menu"
  // loads each build a rival, which must remove itself and leave the instance pointing at the
  // first.
  for (const char* scene : {"Other", "Menu", "Menu"}) {
    tw.LoadScene(scene);
    tw.StepFrames(1);
    EXPECT_EQ(FindObjectsOfType<MusicPlayers>().size(), 1u) << scene;
    EXPECT_EQ(MusicPlayers::instance.get(), first);
  }
  EXPECT_TRUE(first->source->isPlaying());
}

TEST(MusicPlayersTest, the_checkpoint_sound_plays_once) {
  test::TestWorld tw;
  Clips clips;
  MusicPlayers* mp = MakeMusicPlayer(clips);
  // The checkpoint sound has a source of its own beside the music, so its voices can be counted
  // apart from the track that is playing.
  auto* cp = mp->gameObject->AddComponent<AudioSource>();
  mp->CheckPointSounrce = cp;
  mp->CheckPoint = clips.Make("Sfx/Checkpoint", 0.5f);
  tw.StepFrames(1);
  mp->PlayCheckPointSOund();
  EXPECT_EQ(cp->oneShots().size(), 1u);
  // One second is longer than the 0.5 s clip, so a source still playing here would mean the sound
  // repeats.
  tw.StepSeconds(1);
  EXPECT_FALSE(cp->isPlaying());
}

TEST(PostProcessorSharedTest, the_first_holder_survives_loads_and_a_second_removes_itself) {
  test::TestWorld tw;
  SceneManager::SetBuildList(
      {{"A",
        [](Scene&) { GameObject::Create("PostProcessing")->AddComponent<PostProcessorShared>(); }},
       {"B", [](Scene&) {}}});
  tw.LoadScene("A");
  tw.StepFrames(1);
  PostProcessorShared* first = PostProcessorShared::instance.get();
  ASSERT_NE(first, nullptr);
  // The holder has to survive scene B, which has none, and then meet the one built by A. The frame
  // that follows gives the second time to go.
  tw.LoadScene("B");
  tw.LoadScene("A");
  tw.StepFrames(1);
  EXPECT_EQ(PostProcessorShared::instance.get(), first);
  EXPECT_EQ(FindObjectsOfType<PostProcessorShared>().size(), 1u);
}

// The object switches itself off while the component is being added, before any frame. Its
// instance still has to take calls while inactive, and a second manager must not replace the
// first.
TEST(GamecenterManagerTest, sleeps_at_once_and_answers_through_its_instance) {
  test::TestWorld tw;
  GameObject* a = GameObject::Create("Gamecenter");
  a->AddComponent<GamecenterManager>();
  EXPECT_FALSE(a->activeSelf());
  ASSERT_TRUE(GamecenterManager::Instance);
  GamecenterManager::Instance->ShowLeaderboard();
  GamecenterManager::Instance->PostScoreOnLeaderboard(1200);
  GameObject* b = GameObject::Create("Gamecenter2");
  b->AddComponent<GamecenterManager>();
  tw.StepFrames(1);
  EXPECT_EQ(GamecenterManager::Instance->gameObject, a);
  EXPECT_EQ(tw.logs().ErrorCount(), 0);
}

// The correction comes between 0.3 s and 0.5 s after the toggle is changed here, so both sides of
// that moment are read. With 3 stored, a toggle that is already on stays on.
TEST(ToggleSetterTest, lines_the_post_processing_toggle_up_with_the_stored_switch) {
  struct Case {
    int hd;
    bool before, after;
  };
  for (Case c : {Case{1, false, true}, Case{0, true, false}, Case{3, true, true}}) {
    SCOPED_TRACE(c.hd);
    test::TestWorld tw;
    Toggle* toggle;
    PlayerInventory* inv;
    {
      World::ConstructionScope scope;
      inv = GameObject::Create("PlayerInventory")->AddComponent<PlayerInventory>();
      GameObject* garage = GameObject::Create("Garage");
      auto* ui = garage->AddComponent<UIManager>();
      toggle = GameObject::Create("HDToggle")->AddComponent<Toggle>();
      ui->PostProcessingToggle = toggle;
      GameObject::Create("Settings")->AddComponent<ToggleSetter>();
    }
    inv->SetHDMode(c.hd);
    tw.StepFrames(2);  // the garage lines the toggle up at start
    // Set without notifying, so no handler runs and the stored mode keeps its value while the
    // toggle shows something else.
    toggle->SetIsOnWithoutNotify(c.before);
    tw.StepSeconds(0.3f);
    EXPECT_EQ(toggle->isOn(), c.before);
    tw.StepSeconds(0.2f);
    EXPECT_EQ(toggle->isOn(), c.after);
    EXPECT_EQ(tw.logs().Count("ToggleSetter"), 1);
    EXPECT_EQ(inv->GetHDMode(), c.hd);  // lining up stores nothing
  }
}

// The rows sit on the limits: 2200 still gets the first distance and 2201 the second, 4200 still
// gets the third and 4201 the fourth. The top step is the one that turns soft shadows on.
TEST(GraphsControlTest, device_memory_picks_the_draw_distance_and_shadows) {
  struct Case {
    int memory;
    float far;
    LightShadows shadows;
  };
  const Case cases[] = {{2200, 100, LightShadows::None},
                        {2201, 200, LightShadows::None},
                        {3800, 200, LightShadows::None},
                        {4200, 300, LightShadows::None},
                        {4201, 400, LightShadows::Soft}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.memory);
    test::TestWorld tw;
    SystemInfo::SetSystemMemorySize(c.memory);
    Camera* cams[2];
    Light* light;
    {
      World::ConstructionScope scope;
      cams[0] = GameObject::Create("Main")->AddComponent<Camera>();
      cams[1] = GameObject::Create("Reflection")->AddComponent<Camera>();
      light = GameObject::Create("Sun")->AddComponent<Light>();
      // Starts as Hard, a value no row expects, so both None and Soft have to be written by the
      // component.
      light->shadows = LightShadows::Hard;
      auto* gc = GameObject::Create("Graphs")->AddComponent<GraphsControl>();
      gc->Cam_Far = {100, 200, 300, 400};
      gc->Cameras = {cams[0], cams[1]};
      gc->MainLight = light;
    }
    // The settings are applied after a short delay: at 0.45 s the camera still has its default
    // 1000, at 0.55 s the new distance is in place on both cameras.
    tw.StepSeconds(0.45f);
    EXPECT_FLOAT_EQ(cams[0]->farClipPlane, 1000.0f);
    tw.StepSeconds(0.1f);
    EXPECT_TRUE(tw.logs().Contains("Culling"));
    EXPECT_FLOAT_EQ(cams[0]->farClipPlane, c.far);
    EXPECT_FLOAT_EQ(cams[1]->farClipPlane, c.far);
    EXPECT_EQ(light->shadows, c.shadows);
  }
}

// 8000 calls for the fourth distance but the list has one entry. The component must log a single
// error and leave the camera alone instead of reading past the list.
TEST(GraphsControlTest, a_short_distance_list_changes_nothing) {
  test::TestWorld tw;
  SystemInfo::SetSystemMemorySize(8000);
  Camera* cam = GameObject::Create("Main")->AddComponent<Camera>();
  auto* gc = GameObject::Create("Graphs")->AddComponent<GraphsControl>();
  gc->Cam_Far = {100};
  gc->Cameras = {cam};
  tw.StepSeconds(1);
  EXPECT_FLOAT_EQ(cam->farClipPlane, 1000.0f);
  EXPECT_EQ(tw.logs().ErrorCount(), 1);
}

// The listener switches the orbit component on and off. It needs both a finger down and CanRotate,
// so the test takes away one condition at a time.
TEST(OrbitTest, the_orbit_runs_only_while_a_finger_is_down_and_rotation_is_allowed) {
  test::TestWorld tw;
  OrbitCamera* orbit;
  OrbitListener* listener;
  {
    World::ConstructionScope scope;
    GameObject* target = GameObject::Create("Car");
    GameObject* cam = GameObject::Create("Camera");
    // Five units from a target at the origin: circling must keep that distance, which is checked
    // after the drag.
    cam->transform()->SetPosition({0, 0, -5});
    orbit = cam->AddComponent<OrbitCamera>();
    orbit->target = target->transform();
    listener = cam->AddComponent<OrbitListener>();
  }
  tw.StepFrames(1);
  EXPECT_FALSE(orbit->enabled());
  Input::FeedTouchDown(0, {100, 100});
  tw.StepFrames(1);
  EXPECT_TRUE(orbit->enabled());
  Input::FeedTouchMove(0, {400, 100});
  tw.StepFrames(1);
  EXPECT_GT(orbit->x, 0.0f);  // a drag to the right circles the camera
  EXPECT_NEAR(Distance(orbit->transform->position(), Vector3(0, 0, 0)), 5.0f, 1e-3f);
  // The finger is still down here, so the orbit stops because of CanRotate alone.
  listener->CanRotate = false;
  tw.StepFrames(1);
  EXPECT_FALSE(orbit->enabled());
  listener->CanRotate = true;
  Input::FeedTouchUp(0, {400, 100});
  tw.StepFrames(2);
  EXPECT_FALSE(orbit->enabled());
}

TEST(OrbitTest, the_turntable_follows_drags_within_its_pitch_limits) {
  test::TestWorld tw;
  auto* table = GameObject::Create("Turntable")->AddComponent<OrbitGarage>();
  PointerEventData e;
  e.delta = {10, 0};
  table->OnDrag(e);
  // Drag pixels times speed times a fixed factor: 10 * 7.5 * 0.02 = 1.5 degrees of yaw.
  EXPECT_FLOAT_EQ(table->orbitX, 10 * 7.5f * 0.02f);
  e.delta = {0, -1000};  // far down: pitch stops at the upper limit
  table->OnDrag(e);
  // OnDrag changes the stored angles; the rotation is read after a frame. The yaw of 1.5 from the
  // first drag is still there because the second one had no sideways part.
  tw.StepFrames(1);
  EXPECT_FLOAT_EQ(table->orbitY, 80.0f);
  const Vector3 euler = table->transform->eulerAngles();
  EXPECT_NEAR(euler.x, 80.0f, 0.01f);
  EXPECT_NEAR(euler.y, 1.5f, 0.01f);
}

TEST(LoadSceneTest, the_bar_fills_as_the_load_runs_and_the_load_activates) {
  test::TestWorld tw;
  SceneManager::SetBuildList({{"Start", [](Scene&) {}}, {"Next", [](Scene&) {}}});
  tw.LoadScene("Start");
  Image* bar;
  LoadScene* ls;
  {
    World::ConstructionScope scope;
    GameObject* canvas = GameObject::Create("LoadingCanvas");
    bar = GameObject::Create("Bar", canvas->transform())->AddComponent<Image>();
    bar->SetFillAmount(0);
    ls = canvas->AddComponent<LoadScene>();
    ls->loadingslider = bar;
    DontDestroyOnLoad(canvas);  // kept so the bar can be read after the move
  }
  // The name is set before the first frame, since the loading screen starts its load from it
  // during that frame.
  LoadScene::SetSceneName("Next");
  tw.StepFrames(1);
  // The copied shared_ptr keeps the operation readable after the loading screen is done with it.
  std::shared_ptr<AsyncOperation> op = ls->asyncLoad;
  ASSERT_TRUE(op);
  float last = 0;
  // Capped at 60 frames so that a load that doesn't finish fails the check below instead of
  // hanging the test.
  for (int i = 0; i < 60 && !op->isDone; ++i) {
    EXPECT_FALSE(op->allowSceneActivation);  // held until the engine reports 0.9
    EXPECT_LT(bar->fillAmount(), 1.0f);
    EXPECT_GE(bar->fillAmount(), last);
    last = bar->fillAmount();
    tw.StepFrames(1);
  }
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);  // read 0.9 as full, then activated
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Next");
}

TEST(LoadSceneTest, an_unknown_scene_is_one_logged_error_and_the_screen_stays) {
  test::TestWorld tw;
  SceneManager::SetBuildList({{"Start", [](Scene&) {}}});
  tw.LoadScene("Start");
  GameObject::Create("LoadingCanvas")->AddComponent<LoadScene>();
  LoadScene::SetSceneName("Nowhere");
  // Twenty frames give a retry on each frame the chance to show: the error count must still be one
  // at the end.
  tw.StepFrames(20);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Start");
  EXPECT_EQ(tw.logs().ErrorCount(), 1);
}

}  // namespace
}  // namespace tv
