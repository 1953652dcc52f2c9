#pragma once
#include <string>
#include <vector>

namespace tv {

// Registers one blueprint per car of the catalogue (content/data/cars.json), each the GarageCar
// blueprint sized, painted and priced as the catalogue says, under the car's name. Returns the
// names in catalogue order. A malformed entry keeps its place with default figures (one logged
// line), so the indexes of the cars after it stay put.
std::vector<std::string> RegisterGarageCars();

}  // namespace tv
