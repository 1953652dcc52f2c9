#pragma once

namespace tv {

class Scene;

// Builds the application-lifetime objects (the profile "PlayerInventory", the shared car record
// "SharedObject", the ad manager "AdManager") into `scene` from content/scenes/AppLifetime.json.
// Only the first scene of the build list calls it, and tests or QA scripts that start a scene
// directly: no other scene holds these objects, so no stray copy can wipe the profile.
void BuildAppLifetimeObjects(Scene& scene);

}  // namespace tv
