#pragma once

namespace tv {

class Scene;

// A driving ground for development and QA: flat ground, a wall, a looping traffic lane, the test
// car under the car camera, and a walking character.
void BuildTestTrack(Scene& scene);

}  // namespace tv
