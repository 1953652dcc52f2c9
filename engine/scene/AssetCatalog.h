#pragma once
#include <filesystem>
#include <string>

namespace tv {

// Loads the asset catalogues of a folder (materials, sprites, sound clips, animation clips; one
// or more JSON files, content/README.md) into Resources and makes each kind known to scene-file
// checking. A bad entry is one error line; the rest loads.
void LoadAssetFolder(const std::filesystem::path& folder);

// Makes the asset kinds whose assets live in Resources known, so names are checked; content
// calls it once before any scene file loads.
void RegisterResourceAssetTypes();

// The face a catalogued sprite shows in place of drawn art: a symbol or short word ("" for a
// plain face). Null for a name the catalogue does not have.
const std::string* SpriteGlyph(const std::string& sprite);

}  // namespace tv
