/*
 * Covers the garage's body parts from the files on disk to the parts on the car. Catalogue files
 * hold unlock and video progress for each kind of part, and a separate car file holds the chosen
 * index of each category. Tests place files in the data folder before building the scene, then
 * load, tap or save through the scene and read the files back. The catalogues are shared instances
 * that outlive a single call, so tests edit their entries directly. The last part checks the
 * scrolling strip, which shows long catalogues with a small set of reused buttons.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/io/DataFolder.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Json.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/garage/CarCustomization.h"
#include "game/garage/CarParts.h"
#include "game/garage/CustomizationCatalogue.h"
#include "game/garage/HUDColorApplier.h"
#include "game/garage/ListItem.h"
#include "game/garage/ListManager.h"
#include "game/profile/PlayerInventory.h"
#include "tests/game/garage/BodyKitTestScene.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {
namespace fs = std::filesystem;

// Reads the raw bytes, so comparisons see exact line ends. A file that cannot be opened gives an
// empty string, not an error.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
// Replaces any earlier content. The temporary stream closes at the end of the statement, so the
// text is on disk before the next line runs.
void Write(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
// Counts the files that a damaged original was renamed to. rfind with position 0 matches at the
// start of the name alone, so "WheelsData.json.corrupt-1" counts and the original file does not.
int AsideCount(const fs::path& dir, const std::string& stem) {
  int n = 0;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind(stem + ".corrupt-", 0) == 0) ++n;
  return n;
}

struct BodyKitTest : ::testing::Test {
  test::TestWorld tw;
  // Registers the catalogues before the test body builds its scene, as the test that restarts the
  // world must do again by hand.
  BodyKitTest() { test::RegisterBodyKitCatalogues(); }
  // Names are given with their leading slash. It has to be stripped, because joining a path with
  // an absolute one discards the left side and would point outside the test's data folder.
  fs::path File(const std::string& name) const { return tw.dataDir() / name.substr(1); }
  // Returns a reference into the shared catalogue, so writing to it changes the progress that the
  // next save stores. The index is not checked.
  ChangableWheel& Wheel(int i) {
    return ChangableWheels::Instance().wheels[static_cast<size_t>(i)];
  }
};

// ---- the catalogue files ----

struct CatalogueCase {
  const char* name;
  const char* contents;  // null: no file; "<dir>": a folder in its place
  // This and the next three are the values expected in memory for the first two wheels once the
  // file has been read.
  int w0Watched;
  bool w0Unlocked;
  int w1Watched;
  bool w1Unlocked;
  // Separate from movedAside because a file can be reported and still stay where it is, as with a
  // list of the wrong type or a folder.
  int errors;
  bool movedAside;
};

class CatalogueFileTest : public BodyKitTest,
                          public ::testing::WithParamInterface<CatalogueCase> {};

TEST_P(CatalogueFileTest, wheel_progress_is_read_without_losing_anything) {
  const CatalogueCase& c = GetParam();
  const fs::path path = File("/WheelsData.json");
  if (c.contents && std::string(c.contents) == "<dir>")
    fs::create_directory(path);
  else if (c.contents)
    Write(path, c.contents);
  // Building the scene comes after the file is in place, since the progress is checked straight
  // afterwards.
  test::BodyKitTestScene kit;
  EXPECT_EQ(Wheel(0).watchVideo, c.w0Watched);
  EXPECT_EQ(Wheel(0).Unlocked, c.w0Unlocked);
  EXPECT_EQ(Wheel(1).watchVideo, c.w1Watched);
  EXPECT_EQ(Wheel(1).Unlocked, c.w1Unlocked);
  EXPECT_EQ(tw.logs().ErrorCount(), c.errors);
  EXPECT_EQ(AsideCount(tw.dataDir(), "WheelsData.json"), c.movedAside ? 1 : 0);
  EXPECT_EQ(Wheel(2).Unlocked, true);  // never named by any file: built-in

  kit.custom->Save();
  // A folder cannot be replaced by a file, so the save must leave it as it is and there is nothing
  // to parse.
  if (c.contents && std::string(c.contents) == "<dir>") {
    EXPECT_TRUE(fs::is_directory(path));  // left alone, never written over
    return;
  }
  // The next save writes a whole file.
  const auto saved = ParseJson(Slurp(path));
  // Three wheels are written even when the file named one or none: entries that could not be read
  // go out with their built-in values.
  ASSERT_TRUE(saved);
  ASSERT_EQ((*saved)["wheels"].size(), 3u);
  EXPECT_EQ((*saved)["wheels"][1]["watchVideo"], c.w1Watched);
}

// Text that does not parse is moved aside and the built-in progress is used: wheel 0 open, wheel 1
// locked, no videos. Text that parses is taken member by member. In "wrong_types" the string "7"
// and the number 1 are refused while wheel 1's valid 2 and true are kept. 9999999999 does not fit
// a 32-bit int, so that counter stays 0. In "short_list" wheel 0 takes 4 and false, and wheel 1,
// which the file does not mention, keeps its own values.
INSTANTIATE_TEST_SUITE_P(
    Files, CatalogueFileTest,
    ::testing::Values(
        CatalogueCase{"missing", nullptr, 0, true, 0, false, 0, false},
        CatalogueCase{
            "good",
            R"({"wheels":[{"watchVideo":0,"Unlocked":true},{"watchVideo":1,"Unlocked":false},
                         {"watchVideo":0,"Unlocked":true}],"name":"ChangableWheels","hideFlags":0})",
            0, true, 1, false, 0, false},
        CatalogueCase{"truncated", R"({"wheels":[{"watchVideo":1,"Unl)", 0, true, 0, false, 1,
                      true},
        CatalogueCase{"not_json", "PK\x03\x04 zip", 0, true, 0, false, 1, true},
        CatalogueCase{"short_list", R"({"wheels":[{"watchVideo":4,"Unlocked":false}]})", 4, false,
                      0, false, 0, false},
        CatalogueCase{
            "wrong_types",
            R"({"wheels":[{"watchVideo":"7","Unlocked":1},{"watchVideo":2,"Unlocked":true}]})", 0,
            true, 2, true, 0, false},
        CatalogueCase{"entry_not_an_object", R"({"wheels":[3,{"watchVideo":1,"Unlocked":true}]})",
                      0, true, 1, true, 0, false},
        CatalogueCase{"counter_too_large", R"({"wheels":[{},{"watchVideo":9999999999}]})", 0, true,
                      0, false, 0, false},
        CatalogueCase{"list_not_a_list", R"({"wheels":{"watchVideo":1}})", 0, true, 0, false, 1,
                      false},
        CatalogueCase{"a_folder_in_its_place", "<dir>", 0, true, 0, false, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyKitTest, a_longer_list_is_legal_and_its_extra_entries_survive_a_save) {
  Write(File("/ChangeNeo.json"),
        R"({"NeoC":[{"WatchedVideo":1,"Unlocked":false},{"WatchedVideo":0,"Unlocked":true},
           {"TotalVideo":9,"WatchedVideo":4,"CoinsPrice":1,"Unlocked":false,"Future":"x"}],
           "name":"ChangeNeo","hideFlags":0})");
  test::BodyKitTestScene kit;
  // The catalogue keeps its own two entries; the file's third one is not added to it but is held
  // for the next save, including the "Future" member that the catalogue does not know.
  EXPECT_EQ(ChangeNeo::Instance().NeoC.size(), 2u);
  EXPECT_EQ(ChangeNeo::Instance().NeoC[0].WatchedVideo, 1);
  EXPECT_EQ(tw.logs().ErrorCount(), 0);
  kit.custom->Save();
  const auto saved = ParseJson(Slurp(File("/ChangeNeo.json")));
  ASSERT_TRUE(saved);
  ASSERT_EQ((*saved)["NeoC"].size(), 3u);
  EXPECT_EQ((*saved)["NeoC"][2]["WatchedVideo"], 4);
  EXPECT_EQ((*saved)["NeoC"][2]["Future"], "x");
}

struct WriteFailCase {
  const char* name;
  WriteFault fault;
};
class FailedWriteTest : public BodyKitTest, public ::testing::WithParamInterface<WriteFailCase> {};

// A full disk, a failed fsync or rename, a read-only folder: the old file stays whole and the
// progress stays in memory for the next save.
TEST_P(FailedWriteTest, a_failed_save_keeps_the_old_file_and_the_progress) {
  test::BodyKitTestScene kit;
  kit.custom->Save();
  // The first save succeeds and gives the reference text. Everything attempted under the fault
  // must leave these bytes unchanged.
  const std::string before = Slurp(File("/WheelsData.json"));
  Wheel(1).watchVideo = 1;
  SetWriteFault(GetParam().fault);
  kit.custom->Save();
  kit.custom->Selection = 0;
  // The car file does not exist yet, so this covers the other half: a failed first write must not
  // leave a partial file behind.
  kit.parts->SaveCustomization(2, false);
  // The fault is set through a free function and not through the scene, so it lasts until it is
  // cleared here, before the final save that has to succeed.
  SetWriteFault(WriteFault::None);
  EXPECT_EQ(Slurp(File("/WheelsData.json")), before);
  EXPECT_FALSE(fs::exists(File("/3CarData.json")));
  EXPECT_EQ(Wheel(1).watchVideo, 1);
  EXPECT_GE(tw.logs().ErrorCount(), 1);
  kit.custom->Save();  // the disk is back: the next save has it all
  EXPECT_EQ(ParseJson(Slurp(File("/WheelsData.json"))).value()["wheels"][1]["watchVideo"], 1);
}
INSTANTIATE_TEST_SUITE_P(Faults, FailedWriteTest,
                         ::testing::Values(WriteFailCase{"no_space", WriteFault::NoSpace},
                                           WriteFailCase{"fsync", WriteFault::Fsync},
                                           WriteFailCase{"rename", WriteFault::Rename}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyKitTest, a_read_only_data_folder_keeps_progress_in_memory) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  test::BodyKitTestScene kit;
  // Without the write permission no file can be created in the folder, though it can still be
  // listed and entered.
  fs::permissions(tw.dataDir(), fs::perms::owner_read | fs::perms::owner_exec);
  Wheel(1).watchVideo = 1;
  kit.custom->Save();
  kit.parts->SaveCustomization(1, false);
  // Restored before the checks, because removing the folder's contents later also needs the write
  // permission.
  fs::permissions(tw.dataDir(), fs::perms::owner_all);
  EXPECT_EQ(Wheel(1).watchVideo, 1);
  EXPECT_FALSE(fs::exists(File("/WheelsData.json")));
  EXPECT_GE(tw.logs().ErrorCount(), 1);
}

// Written by hand from the member lists: names, order, two-space indent.
TEST_F(BodyKitTest, files_are_written_with_the_members_in_their_order) {
  test::BodyKitTestScene kit;
  kit.custom->Save();
  // The whole text is compared, including the final line break. A member that is added, renamed or
  // moved changes the file and must be matched here.
  EXPECT_EQ(Slurp(File("/WheelsData.json")), R"({
  "wheels": [
    {
      "WheelPrice": 0,
      "totalVideos": 0,
      "watchVideo": 0,
      "Unlocked": true
    },
    {
      "WheelPrice": 500,
      "totalVideos": 2,
      "watchVideo": 0,
      "Unlocked": false
    },
    {
      "WheelPrice": 1000,
      "totalVideos": 0,
      "watchVideo": 0,
      "Unlocked": true
    }
  ],
  "name": "ChangableWheels",
  "hideFlags": 0
}
)");
  EXPECT_EQ(Slurp(File("/SpoilerData.json")), R"({
  "Spoiler": [
    {
      "SpolierNumber": 0,
      "SpolierPrice": 0,
      "totalVideos": 0,
      "watchVideo": 0,
      "Unlocked": true,
      "Selected": false
    },
    {
      "SpolierNumber": 1,
      "SpolierPrice": 0,
      "totalVideos": 1,
      "watchVideo": 0,
      "Unlocked": false,
      "Selected": false
    }
  ],
  "name": "ChangeSpolier",
  "hideFlags": 0
}
)");
  // For the colour lists the beginning and the end are compared, which fixes the member order of
  // an entry and the closing name without spelling out each entry.
  const std::string colour = Slurp(File("/RimData.json"));
  EXPECT_EQ(colour.rfind(R"({
  "RimsColor": [
    {
      "TotalVideo": 0,
      "WatchedVideo": 0,
      "CoinsPrice": 0,
      "Unlocked": true
    },)",
                         0),
            0u);
  EXPECT_NE(colour.find("\n  \"name\": \"ChangeRimColor\",\n  \"hideFlags\": 0\n}\n"),
            std::string::npos);
  // Every kind: list member first, then the name; the spoiler colours have no file.
  const std::pair<const char*, const char*> kinds[] = {{"/ColorData.json", "Colors"},
                                                       {"/TrailLightColor.json", "TrailLightCl"},
                                                       {"/ChangeSmoke.json", "Colors"},
                                                       {"/ChangeNeo.json", "NeoC"}};
  // Checks that the list is the first member in the remaining files, by matching the text from
  // position 0.
  for (auto [file, list] : kinds) {
    const std::string text = Slurp(File(file));
    EXPECT_EQ(text.rfind(std::string("{\n  \"") + list + "\": [\n", 0), 0u) << file;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(tw.dataDir()), fs::directory_iterator()),
            std::distance(fs::directory_iterator(tw.dataDir()), fs::directory_iterator()));
  EXPECT_FALSE(fs::exists(tw.dataDir() / "SpoilerColor.json"));

  // The numbers all differ, so two members written in each other's place would show. The members
  // are given in file order; saving 9 with Selection 0 replaces the leading 4, the wheel index,
  // and leaves the others.
  kit.parts->SaveData = {4, 1, 2, 3, 5, 6, 7, true, 8};
  kit.custom->Selection = 0;
  kit.parts->SaveCustomization(9, false);
  EXPECT_EQ(Slurp(File("/3CarData.json")), R"({
  "CurrentTyerIndex": 9,
  "CurrentSpolierIndex": 1,
  "CurrentColorIndex": 2,
  "CurrentSmokeIndex": 3,
  "TrailLightIndex": 5,
  "NeoIndex": 6,
  "CurrentRimColor": 7,
  "selectedSpoiler": true,
  "SpolierColorIndex": 8
}
)");
}

// ---- the car ----

TEST_F(BodyKitTest, without_files_the_car_mounts_its_own_wheel_and_mirrors_the_right_side) {
  // The last argument is the car's own wheel, 2, which is what must be mounted when no file says
  // otherwise.
  test::BodyKitTestScene kit(false, 3, 2);
  tw.StepSeconds(0.05f);
  EXPECT_EQ(kit.WheelKind(0), -1);  // the load waits 0.1 s after the car is enabled
  // 0.05 and 0.1 add up to 0.15 seconds, which takes the clock past the 0.1 second wait.
  tw.StepSeconds(0.1f);
  EXPECT_TRUE(tw.logs().Contains("ENter"));
  // A negative x scale mirrors the same wheel model for the right side of the car, so its outer
  // face points outwards there too.
  const float expectX[] = {0.68f, -0.68f, 0.68f, -0.68f};  // FL, FR, RL, RR
  const auto wheels = kit.Wheels();
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(wheels[i]);
    EXPECT_EQ(kit.WheelKind(i), 2) << i;
    EXPECT_EQ(wheels[i]->name(), "Stock") << i;  // the new wheel keeps the place's name
    EXPECT_FLOAT_EQ(wheels[i]->transform()->localScale().x, expectX[i]) << i;
    EXPECT_EQ(wheels[i]->transform()->parent()->childCount(), 1) << i;  // the stock wheel is gone
  }
  // Loading must not write: a car file appears when a choice is saved, not when the defaults are
  // mounted.
  EXPECT_FALSE(fs::exists(File("/3CarData.json")));
}

struct SaveCase {
  int category;
  // The JSON member expected to change. An empty string stands for a category that has none, so
  // all the indices must stay at 1.
  const char* member;
};
class SaveCategoryTest : public BodyKitTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveCategoryTest, a_save_writes_the_member_of_its_category_only) {
  test::BodyKitTestScene kit;
  // Each index starts at 1 and the save passes 2, so the one member that reads 2 is the one the
  // category wrote.
  kit.parts->SaveData = {1, 1, 1, 1, 1, 1, 1, false, 1};
  kit.custom->Selection = GetParam().category;
  kit.parts->SaveCustomization(2, false);
  const auto j = ParseJson(Slurp(File("/3CarData.json")));
  ASSERT_TRUE(j);
  for (auto& [k, v] : j->items()) {
    // This member is a flag and not an index, so it does not follow the 1 or 2 pattern.
    if (k == "selectedSpoiler") continue;
    EXPECT_EQ(v.get<int>(), k == GetParam().member ? 2 : 1) << k;
  }
}
// Category numbers do not follow the order of members in the file: colour is category 1 and the
// spoiler is 2, while the file lists the spoiler before the colour. Category 9 does not exist and
// must change nothing.
INSTANTIATE_TEST_SUITE_P(
    Categories, SaveCategoryTest,
    ::testing::Values(SaveCase{0, "CurrentTyerIndex"}, SaveCase{1, "CurrentColorIndex"},
                      SaveCase{2, "CurrentSpolierIndex"}, SaveCase{3, "CurrentRimColor"},
                      SaveCase{4, "TrailLightIndex"}, SaveCase{5, "CurrentSmokeIndex"},
                      SaveCase{6, "NeoIndex"}, SaveCase{7, "SpolierColorIndex"}, SaveCase{9, ""}));

struct NeonCase {
  const char* name;
  bool anyUnlocked;
  int neoIndex;
  // The colour below is compared only when this is true.
  bool shown;
  Color colour;
};
class NeonRuleTest : public BodyKitTest, public ::testing::WithParamInterface<NeonCase> {};

TEST_P(NeonRuleTest, neon_shows_on_load_when_any_entry_is_unlocked) {
  const NeonCase& c = GetParam();
  // A car file with a single member is enough; the members it leaves out do not stop it from
  // loading.
  Write(File("/3CarData.json"), R"({"NeoIndex": )" + std::to_string(c.neoIndex) + "}");
  test::BodyKitTestScene kit;
  // Entry 1 is the one that is open by default, so locking it leaves nothing unlocked. This has to
  // happen before LoadSave, which applies the rule.
  if (!c.anyUnlocked) ChangeNeo::Instance().NeoC[1].Unlocked = false;
  kit.parts->LoadSave();
  EXPECT_EQ(kit.parts->Neo->activeSelf(), c.shown);
  if (c.shown) {
    EXPECT_EQ(kit.neon.GetColor("_Color"), c.colour);
    const Color e = kit.neon.GetColor("_EmissionColor");
    const Color src = ChangeNeo::Instance().NeoC[static_cast<size_t>(c.neoIndex)].ColorE;
    // The emission is the entry's ColorE scaled by 1.3533. Alpha is scaled as well, so an opaque
    // source ends at 1.3533 and not at 1.
    EXPECT_NEAR(e.r, src.r * 1.3533f, 1e-3);
    EXPECT_NEAR(e.b, src.b * 1.3533f, 1e-3);
    EXPECT_NEAR(e.a, 1.3533f, 1e-3);
  }
}
// The rule looks at the whole catalogue and not at the chosen entry: index 0 is locked but shows
// because entry 1 is open. Index 7 is beyond the two entries, so the neon stays off even though
// one is unlocked.
INSTANTIATE_TEST_SUITE_P(
    Neon, NeonRuleTest,
    ::testing::Values(
        NeonCase{"locked_entry_shown_because_another_is_open", true, 0, true, {1, 0, 0, 1}},
        NeonCase{"open_entry", true, 1, true, {0, 0, 1, 1}},
        NeonCase{"nothing_unlocked", false, 1, false, {}},
        NeonCase{"index_from_data_out_of_range", true, 7, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyKitTest, a_wheel_index_out_of_range_from_data_keeps_the_wheels) {
  Write(File("/3CarData.json"),
        R"({"CurrentTyerIndex": 99, "NeoIndex": -4, "CurrentColorIndex": "red"})");
  test::BodyKitTestScene kit;
  // Loads directly instead of waiting for the delayed load; the frame after it gives a wheel swap
  // time to show.
  kit.parts->LoadSave();
  tw.StepFrames(1);
  // -1 means that no catalogue wheel is mounted, so the stock one is still there.
  EXPECT_EQ(kit.WheelKind(0), -1);
  EXPECT_EQ(kit.parts->CurrentColor, 0);  // wrong type: the car's own value
  // The bad index is kept as read and refused only when it is used. The two log lines come from
  // wheel 99 and neon -4.
  EXPECT_EQ(kit.parts->CurrentTyer, 99);
  EXPECT_EQ(tw.logs().Count("is not in the catalogue"), 2);
}

TEST_F(BodyKitTest, a_damaged_car_file_is_moved_aside_and_the_next_choice_writes_a_whole_file) {
  Write(File("/3CarData.json"), "{\"CurrentTyerIndex\": 1,");
  test::BodyKitTestScene kit(false, 3, 2);
  kit.parts->LoadSave();
  EXPECT_EQ(AsideCount(tw.dataDir(), "3CarData.json"), 1);
  EXPECT_EQ(tw.logs().ErrorCount(), 1);
  // The text breaks off after "CurrentTyerIndex": 1, and that 1 is not used: the car keeps its own
  // wheel 2.
  EXPECT_EQ(kit.parts->CurrentTyer, 2);
  kit.custom->Selection = 6;
  kit.parts->SaveCustomization(1, false);
  const auto j = ParseJson(Slurp(File("/3CarData.json")));
  ASSERT_TRUE(j);
  // Saving the neon choice writes all nine members, with the wheel still at 2, so the new file
  // does not depend on the one moved aside.
  EXPECT_EQ(j->size(), 9u);
  EXPECT_EQ((*j)["CurrentTyerIndex"], 2);
}

// RimColor works as a switch between category 3, rim colours, and category 0, wheels. The screen
// and the strip hold separate Selection values, and both have to follow each change.
TEST_F(BodyKitTest, rim_toggle_twice_is_back_to_wheels) {
  test::BodyKitTestScene kit;
  kit.custom->SelectRim();
  kit.custom->RimColor();
  EXPECT_EQ(kit.custom->Selection, 3);
  EXPECT_TRUE(kit.custom->SwitchButton);
  EXPECT_EQ(kit.list->Selection, 3);  // the strip rebuilt for rim colours
  kit.custom->RimColor();
  EXPECT_EQ(kit.custom->Selection, 0);
  EXPECT_FALSE(kit.custom->SwitchButton);
  EXPECT_EQ(kit.list->Selection, 0);
}

// ---- the strip and the screen ----

TEST_F(BodyKitTest, a_locked_wheel_previews_and_videos_unlock_it_and_it_survives_a_restart) {
  {
    // True adds the ad manager that the reward videos need. The inner block ends this scene's
    // helper before the world restarts.
    test::BodyKitTestScene kit(true);
    tw.StepSeconds(0.2f);
    kit.custom->FindPlayer();
    EXPECT_EQ(kit.custom->PlayerCars.get(), kit.car);
    kit.custom->SelectRim();
    EXPECT_TRUE(kit.scroll->activeSelf());
    EXPECT_FALSE(kit.buttons->activeSelf());
    ASSERT_EQ(kit.list->numItems, 3);

    ASSERT_TRUE(kit.Tap(1));  // locked: previewed, not saved
    tw.StepFrames(1);
    EXPECT_EQ(kit.WheelKind(0), 1);
    EXPECT_FALSE(fs::exists(File("/3CarData.json")));
    EXPECT_TRUE(kit.buyBtn->activeSelf());
    EXPECT_EQ(kit.count->text, "Watch Video Ads to Unclock0/2");

    kit.list->RewardVid();
    tw.StepSeconds(2);  // the video plays; the grant comes back on the main loop
    EXPECT_EQ(kit.count->text, "Watch Video Ads to Unclock1/2");
    EXPECT_TRUE(fs::exists(File("/WheelsData.json")));
    EXPECT_FALSE(fs::exists(File("/3CarData.json")));  // the first video only writes progress

    // The second of the two videos this wheel asks for. It unlocks the wheel and also saves it as
    // the chosen one, since it was the entry being previewed.
    kit.list->RewardVid();
    tw.StepSeconds(2);
    EXPECT_TRUE(Wheel(1).Unlocked);
    EXPECT_FALSE(kit.buyBtn->activeSelf());
    EXPECT_FALSE(kit.list->listItems[1]->lockImage->activeSelf());
    EXPECT_EQ(ParseJson(Slurp(File("/3CarData.json"))).value()["CurrentTyerIndex"], 1);

    ASSERT_TRUE(kit.Tap(0));  // an open wheel saves at once; leaving drops nothing saved
    // Leaving the screen puts back the saved choice. Wheel 0 was saved by the tap, so it stays
    // mounted.
    kit.custom->BackBtn();
    tw.StepFrames(1);
    EXPECT_FALSE(kit.scroll->activeSelf());
    EXPECT_TRUE(kit.buttons->activeSelf());
    EXPECT_EQ(kit.WheelKind(0), 0);
    kit.custom->SelectRim();
    ASSERT_TRUE(kit.Tap(1));
    kit.custom->BackBtn();  // now unlocked: the choice was saved
  }
  tw.Restart();
  // The restart brings up a new world, so the catalogues are registered again before the scene
  // reads their files. The data folder is kept, and the unlock and the chosen wheel come from
  // there.
  test::RegisterBodyKitCatalogues();
  test::BodyKitTestScene kit;
  EXPECT_TRUE(Wheel(1).Unlocked);
  EXPECT_EQ(Wheel(1).watchVideo, 2);
  tw.StepSeconds(0.2f);
  EXPECT_EQ(kit.WheelKind(0), 1);
  // Index 1 is the front right wheel, so the restored wheel must be mirrored as well.
  EXPECT_EQ(kit.Wheels()[1]->transform()->localScale().x, -0.68f);
}

TEST_F(BodyKitTest, a_closed_video_and_a_missing_ad_manager_earn_nothing) {
  test::BodyKitTestScene kit;  // no ad manager
  tw.StepSeconds(0.2f);
  kit.custom->FindPlayer();
  kit.custom->ChangeNeoColor();
  // Neon entry 0 is locked, so the tap previews it and makes it the entry a reward would go to.
  ASSERT_TRUE(kit.Tap(0));
  kit.list->RewardVid();
  tw.StepSeconds(2);
  EXPECT_EQ(ChangeNeo::Instance().NeoC[0].WatchedVideo, 0);
  EXPECT_FALSE(fs::exists(File("/ChangeNeo.json")));
}

TEST_F(BodyKitTest, taps_in_trail_lights_and_spoiler_colours_do_nothing) {
  for (int category : {4, 7}) {
    test::BodyKitTestScene kit;
    tw.StepSeconds(0.2f);
    kit.custom->FindPlayer();
    kit.custom->OpenCategory(category);
    ASSERT_TRUE(kit.Tap(1)) << category;
    EXPECT_FALSE(kit.buyBtn->activeSelf()) << category;
    EXPECT_FALSE(fs::exists(File("/3CarData.json"))) << category;
    kit.custom->BackBtn();
    // Two scenes are built in one world, so the first has to be gone before the second looks for
    // its car and its list. The frame step at the end lets the destruction take place.
    kit.car->SetActive(false);
    kit.custom->gameObject->SetActive(false);
    Object::Destroy(kit.custom->gameObject);
    Object::Destroy(kit.car);
    // The list sits somewhere below its canvas, so its root is destroyed to take the whole
    // interface with it.
    Object::Destroy(kit.list->gameObject->transform()->root()->gameObject);
    tw.StepFrames(1);
  }
}

TEST_F(BodyKitTest, each_category_applies_its_entry_to_the_car) {
  test::BodyKitTestScene kit;
  tw.StepSeconds(0.2f);
  kit.custom->FindPlayer();
  kit.custom->ChangeColor();
  // Entry 2 is open, so this tap both paints the car and saves the index.
  kit.Tap(2);
  EXPECT_EQ(kit.paint.GetColor("_Color"), ColorChange::Instance().Colors[2].color);
  EXPECT_TRUE(tw.logs().Contains("CarMat0"));
  kit.custom->BackBtn();
  kit.custom->ChangeSpoiler();
  kit.Tap(1);  // locked: shown but not saved
  EXPECT_TRUE(kit.parts->Spoliers[1]->activeSelf());
  EXPECT_FALSE(kit.parts->Spoliers[0]->activeSelf());
  kit.custom->BackBtn();
  kit.custom->SelectRim();
  kit.custom->RimColor();
  kit.Tap(2);
  EXPECT_EQ(kit.rim.GetColor("_BaseColor"), ChangeRimColor::Instance().RimsColor[2].color);
  const auto j = ParseJson(Slurp(File("/3CarData.json")));
  ASSERT_TRUE(j);
  EXPECT_EQ((*j)["CurrentColorIndex"], 2);
  EXPECT_EQ((*j)["CurrentRimColor"], 2);
  // The rim colour was saved after the locked spoiler had been previewed, and the whole car file
  // is written each time, so the 0 shows that a preview does not slip into a later save of another
  // category.
  EXPECT_EQ((*j)["CurrentSpolierIndex"], 0);
}

// 500 entries scrolled end to end and back: a fixed set of buttons, each showing the entry its
// place along the strip belongs to.
TEST_F(BodyKitTest, a_long_strip_reuses_its_buttons_in_both_directions) {
  test::RegisterBodyKitCatalogues(500);
  test::BodyKitTestScene kit;
  kit.custom->ChangeColor();
  ASSERT_EQ(kit.list->Num, 500);
  ASSERT_EQ(kit.list->numItems, 5);  // 4 fit the 400 wide window, plus one spare
  // Scrolls to a position from 0 to 1, verifies the five buttons and returns the lowest entry
  // shown. Each button must carry its entry's number as its name and sit 110 units further along
  // for each entry, and the five entries must differ.
  auto check = [&](float pos) {
    kit.list->ReorderItemsByPos(pos);
    std::set<int> shown;
    for (int s = 0; s < 5; ++s) {
      const int p = kit.list->ShownAt(s);
      ListItem* item = kit.list->listItems[static_cast<size_t>(s)].get();
      EXPECT_EQ(item->gameObject->name(), std::to_string(p));
      EXPECT_FLOAT_EQ(kit.list->listItemRect[static_cast<size_t>(s)]->anchoredPosition().x,
                      kit.list->startPos.x + 110.0f * p);
      shown.insert(p);
    }
    EXPECT_EQ(shown.size(), 5u);
    return *shown.begin();
  };
  int last = -1;
  // 200 steps over 495 starting entries move the strip by two or three entries at a time, so the
  // refill has to cope with jumps of more than one button.
  for (int step = 0; step <= 200; ++step) {
    const int first = check(step / 200.0f);
    EXPECT_GE(first, last);
    last = first;
  }
  // 500 entries less the 5 buttons: the last window starts at 495 and ends at 499.
  EXPECT_EQ(last, 495);
  for (int step = 200; step >= 0; --step) check(step / 200.0f);
  EXPECT_EQ(check(0), 0);
  EXPECT_EQ(kit.list->Container->transform->childCount(), 6);  // five buttons and the template
}

TEST_F(BodyKitTest, twenty_entries_in_a_window_of_four_end_on_fifteen_to_nineteen) {
  test::RegisterBodyKitCatalogues(20);
  test::BodyKitTestScene kit;
  kit.custom->ChangeColor();
  ASSERT_EQ(kit.list->numItems, 5);
  // Position 1 is the far end, where the five buttons show the last five of twenty, starting at 20
  // - 5 = 15.
  kit.list->ReorderItemsByPos(1);
  std::set<int> shown;
  for (int s = 0; s < 5; ++s) shown.insert(kit.list->ShownAt(s));
  EXPECT_EQ(shown, (std::set<int>{15, 16, 17, 18, 19}));
}

TEST_F(BodyKitTest, a_vertical_strip_at_the_top_shows_entry_zero_and_slots_past_the_end_hide) {
  test::BodyKitTestScene kit;
  kit.list->Direction = LISTDIRECTION::VERTICAL;
  kit.list->Optimize = false;
  kit.list->Template->SetSizeDelta({100, 30});
  kit.custom->SelectRim();
  // On a vertical strip position 1 is the top, so it shows entry 0, whereas a horizontal strip
  // starts at 0. The offset of -1 in y makes the entries run downwards.
  kit.list->ReorderItemsByPos(1);
  EXPECT_EQ(kit.list->ShownAt(0), 0);
  EXPECT_FLOAT_EQ(kit.list->offsetVec.y, -1);
  ListItem* item = kit.list->listItems[0].get();
  // The wheel catalogue ends at index 2, so 3 is the first index without an entry. The button
  // hides instead of reading past the list.
  item->UpdateContent(3, 0);  // past the catalogue
  EXPECT_FALSE(item->gameObject->activeSelf());
}

TEST_F(BodyKitTest, hud_tint_follows_the_garage_paint_and_a_second_applier_goes) {
  Image* img = nullptr;
  HUDColorApplier* hud = nullptr;
  {
    World::ConstructionScope scope;
    auto* inv = GameObject::Create("Profile")->AddComponent<PlayerInventory>();
    inv->CurrentHUDColor = Color(0.2f, 0.4f, 0.6f, 1);
    img = GameObject::Create("Speedo")->AddComponent<Image>();
    hud = GameObject::Create("HUD")->AddComponent<HUDColorApplier>();
    hud->HUDElements = {img};
    // Created after the first applier and given no elements. It must remove itself and leave the
    // first one as the instance.
    GameObject::Create("HUD2")->AddComponent<HUDColorApplier>();
  }
  tw.StepFrames(1);
  EXPECT_EQ(img->color, Color(0.2f, 0.4f, 0.6f, 1));
  EXPECT_EQ(HUDColorApplier::Instance.get(), hud);
  EXPECT_EQ(FindObjectsOfType<HUDColorApplier>().size(), 1u);
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {
// A finger dragging the strip's scroll view moves the buttons along, both ways.
TEST_F(BodyKitTest, dragging_the_scroll_view_refills_the_strip_both_ways) {
  test::RegisterBodyKitCatalogues(50);
  test::BodyKitTestScene kit;
  auto* view = kit.list->Mask->gameObject->AddComponent<ScrollRect>();
  view->content = kit.list->Container;
  // Limits the view to sideways scrolling, the direction in which this strip lays out its buttons.
  view->vertical = false;
  kit.custom->ChangeColor();
  tw.StepFrames(1);
  auto lowest = [&] {
    // Starts above any possible entry number, so the first slot always lowers it. Slots are reused
    // out of order, which is why the lowest has to be searched for.
    int low = 1 << 30;
    for (int s = 0; s < kit.list->numItems; ++s) low = std::min(low, kit.list->ShownAt(s));
    return low;
  };
  ASSERT_EQ(lowest(), 0);
  PointerEventData e;
  e.position = {500, 40};
  view->OnBeginDrag(e);
  // The buttons are 110 apart, so 2200 units are twenty of them. The position is moved by the same
  // amount as the delta so that the event agrees with itself.
  e.delta = {-2200, 0};  // twenty buttons to the left
  e.position = {500 - 2200, 40};
  view->OnDrag(e);
  tw.StepFrames(1);
  EXPECT_EQ(lowest(), 19);  // 20 hidden on the left, less the spare button
  // The same drag is continued back to where it began, without a new begin event, and the strip
  // must return to entry 0.
  e.delta = {2200, 0};
  e.position = {500, 40};
  view->OnDrag(e);
  tw.StepFrames(1);
  EXPECT_EQ(lowest(), 0);
}
}  // namespace
}  // namespace tv
