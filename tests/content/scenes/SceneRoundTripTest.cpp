/*
 * Loads a game scene and dumps it to JSON, then builds a scene from that dump in a second world
 * and dumps it again. The "objects" of both dumps must match, so whatever the dump loses or the
 * builder alters shows up as a difference. The scene file code gathers its errors in a shared
 * list, which is emptied before each load and read after it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/Game.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {
using scenefile::Json;

// Equal, with numbers within a rounding hair (Euler angles read back through a quaternion).
bool Same(const Json& a, const Json& b, std::string& where, const std::string& at = "") {
  // Numbers come before the type check, as JSON keeps integers and floats as different types and 1
  // must equal 1.0.
  if (a.is_number() && b.is_number()) {
    const double x = a.get<double>(), y = b.get<double>();
    // The allowance is 0.001 up to a size of 1 and grows with the value beyond that: 500 may
    // differ by 0.5.
    if (std::fabs(x - y) <= 1e-3 * std::fmax(1.0, std::fabs(x))) return true;
    // 0 and 360 degrees are one angle.
    if (std::fabs(std::fabs(x - y) - 360.0) <= 1e-3) return true;
    where = at + ": " + a.dump() + " vs " + b.dump();
    return false;
  }
  if (a.type() != b.type() || a.size() != b.size()) {
    where = at + ": " + a.dump().substr(0, 200) + " vs " + b.dump().substr(0, 200);
    return false;
  }
  if (a.is_array()) {
    for (size_t i = 0; i < a.size(); ++i)
      if (!Same(a[i], b[i], where, at + "/" + std::to_string(i))) return false;
    return true;
  }
  if (a.is_object()) {
    // Sizes are already equal, so finding each key of a in b also rules out extra keys in b.
    for (auto& [k, v] : a.items()) {
      if (!b.contains(k)) {
        where = at + "/" + k + " missing";
        return false;
      }
      if (!Same(v, b[k], where, at + "/" + k)) return false;
    }
    return true;
  }
  if (a != b) where = at + ": " + a.dump() + " vs " + b.dump();
  return a == b;
}

Json LoadAndDump(test::TestWorld& tw, const std::string& scene) {
  tw.LoadScene(scene);
  return scenefile::DumpScene(*SceneManager::GetActiveScene());
}

class SceneRoundTrip : public ::testing::TestWithParam<std::string> {};

TEST_P(SceneRoundTrip, loading_a_dump_and_dumping_again_gives_the_same_scene) {
  Json first;
  {
    test::TestWorld tw({.installGame = true});
    scenefile::TakeErrors();
    first = LoadAndDump(tw, GetParam());
    const auto errors = scenefile::TakeErrors();
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
  test::TestWorld tw({.installGame = true});
  scenefile::TakeErrors();
  // The builder captures its own copy of the dump.
  SceneManager::SetBuildList(
      {{"Dumped", [first](Scene&) { scenefile::BuildScene(first, "dump"); }}});
  const Json second = LoadAndDump(tw, "Dumped");
  const auto errors = scenefile::TakeErrors();
  EXPECT_TRUE(errors.empty()) << errors.front();
  std::string where;
  EXPECT_TRUE(Same(first["objects"], second["objects"], where)) << GetParam() << where;
}

// The scene name becomes the test's suffix, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(EveryScene, SceneRoundTrip, ::testing::ValuesIn(GameSceneNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace tv
