#pragma once
#include <iosfwd>

namespace tv {

// The game's command line, as `tarvolo` runs it; returns the exit code.
//   --headless --scene NAME --frames N   build that scene and run N frames: 0, 2 for a scene
//                                        that is not in the build list, 1 when it did not load
//   --headless --script FILE             play a QA script (see app/qa)
//   --headless --scene NAME --dump FILE  write the loaded scene back out as a scene file
//   --check                              list every problem of the scene and blueprint files: 1
//   --schema FILE                        a JSON Schema of the scene file format
//   --offline-ok                         no network: the gate logs what it would do, time runs on
//   --demo [--level N]                   the autopilot drives career level N (default 1) and
//                                        prints a line a second: 0 completed, 1 failed; in the
//                                        window unless --headless (--screenshot works with it)
//   (no --headless)                      the game for a person in a window (--width, --height,
//                                        --fullscreen), paced in real time, today's date;
//                                        --script FILE plays a script in the window,
//                                        --screenshot FILE --after S saves a picture and quits.
//                                        Without a display: one line saying so, then headless.
// A flag it does not know, or a value out of range: 2. Status lines go to `out`.
int RunGameCommandLine(int argc, const char* const* argv, std::ostream& out);

}  // namespace tv
