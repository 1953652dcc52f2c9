#pragma once
#include <string>
#include <vector>

namespace tv {

class Scene;

// The scene names of the build list, in build order.
const std::vector<std::string>& GameSceneNames();

// Registers the build list and the blueprints in the current world. Call once per world.
void InstallGame();

// Starts the game as a player does: the scene at build index 0. Takes effect at the end of the
// next frame (or at once between frames with World::FlushSceneLoads).
void StartGame();

}  // namespace tv
