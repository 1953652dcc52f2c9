#pragma once

namespace tv {

// Which per-car tuning value a profile operation touches.
enum class CarSettings { Suspension = 0, Camber = 1, none = 2 };

}  // namespace tv
