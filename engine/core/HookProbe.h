#pragma once

namespace tv::detail {
// Set by the default per-frame hooks, so the world learns which classes do not override them
// and drops them from its dispatch lists.
inline bool g_defaultHookRan = false;
}  // namespace tv::detail
