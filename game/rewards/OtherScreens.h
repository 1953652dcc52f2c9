#pragma once
#include <string>

namespace tv {

class Component;

// The reward screens call into screens built by other subsystems (the menu controller, the
// collectables controller, the result screen) by their registered class and operation names, the
// way scene bindings do, so each side builds and ships on its own. A screen that is not loaded
// is skipped silently.
namespace other_screens {

// The first live component of the named class: an active one when there is one.
Component* Find(const std::string& className);
// Calls a registered operation of that component; false when there is none.
bool Call(const std::string& className, const std::string& op);
// A bool field of that component; `fallback` when the screen or the field is missing.
bool ReadBool(const std::string& className, const std::string& field, bool fallback);

}  // namespace other_screens
}  // namespace tv
