/*
 * Keeps a small state machine for laps, driven by gate reports to Passed and by the clock in
 * Update. nextCheckpoint holds the one gate that can advance the lap, and only a line crossing
 * while it is 0 counts. Awake loads the saved best before Start first draws the texts. Passed,
 * Update and ResetLaps all redraw through Show.
 */
#include "game/gameplay/LapTimer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/gameplay/LapCheckpoint.h"
#include "game/presentation/EnglishOverlay.h"

namespace tv {

void LapTimer::Reflect(Reflector<LapTimer>& r) {
  TV_FIELD(r, checkpointCount);
  TV_FIELD(r, bestLapKey);
  TV_FIELD(r, running);
  TV_FIELD(r, lap);
  TV_FIELD(r, nextCheckpoint);
  TV_FIELD(r, lapTime);
  TV_FIELD(r, lastLap);
  TV_FIELD(r, bestLap);
  TV_FIELD(r, LapPanel);
  TV_FIELD(r, LapText);
  TV_FIELD(r, TimeText);
  TV_FIELD(r, BestText);
  TV_OP(r, Passed);
  TV_OP(r, ResetLaps);
}

std::string LapTimer::Format(float seconds) {
  // Bad values print as 0:00.00, and the cap keeps the conversion in range. 65.3 seconds gives
  // 6530 hundredths: 6530 / 6000 is 1, 65 % 60 is 5 and the rest is 30, so "1:05.30".
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  const long long cs = std::llround(std::min(seconds, 359999.0f) * 100.0f);
  return fmt::format("{}:{:02}.{:02}", cs / 6000, (cs / 100) % 60, cs % 100);
}

void LapTimer::Awake() {
  if (!bestLapKey.empty()) {
    const float saved = PlayerPrefs::GetFloat(bestLapKey, 0);
    // A stored time that is not a time (hand-edited, corrupt) is no best lap.
    bestLap = std::isfinite(saved) && saved > 0 ? saved : 0;
  }
}

void LapTimer::Start() {
  // The count comes from the highest index, not the number of gates, so the numbering must have no
  // gaps: a missing index would be waited for and no lap could complete.
  if (checkpointCount <= 0) {
    int top = -1;
    for (LapCheckpoint* g : FindObjectsOfType<LapCheckpoint>()) top = std::max(top, g->index);
    checkpointCount = top + 1;
  }
  if (LapPanel) LapPanel->SetActive(running);
  Show();
}

void LapTimer::Update() {
  if (!running) return;
  lapTime += Time::deltaTime;
  Show();
}

void LapTimer::Passed(int checkpoint) {
  const int n = std::max(1, checkpointCount);
  if (checkpoint < 0 || checkpoint >= n) {
    if (!loggedBadGate_)
      Debug::LogError(fmt::format("LapTimer: no gate {} on a circuit of {}", checkpoint, n));
    loggedBadGate_ = true;
    return;
  }
  if (checkpoint != 0) {
    // A gate out of turn is ignored and does not spoil the lap. With n = 4 the expected gate runs
    // 1, 2, 3 and then (3 + 1) % 4 = 0, the line.
    if (running && checkpoint == nextCheckpoint) nextCheckpoint = (checkpoint + 1) % n;
    return;
  }
  // On a circuit of one gate nextCheckpoint stays 0, so each crossing after the first completes a
  // lap.
  if (running && nextCheckpoint == 0) {
    ++lap;
    lastLap = lapTime;
    if (bestLap <= 0 || lapTime < bestLap) {
      bestLap = lapTime;
      if (!bestLapKey.empty()) PlayerPrefs::SetFloat(bestLapKey, bestLap);
    }
    Debug::Log(fmt::format("Lap {}: {}", lap, Format(lastLap)));
  } else if (running) {
    Debug::Log(fmt::format("Lap not counted: gate {} was missed", nextCheckpoint));
  }
  running = true;
  lapTime = 0;
  nextCheckpoint = n > 1 ? 1 : 0;
  if (LapPanel) LapPanel->SetActive(true);
  Show();
}

void LapTimer::ResetLaps() {
  running = false;
  lap = 0;
  lapTime = 0;
  lastLap = 0;
  nextCheckpoint = 0;
  if (LapPanel) LapPanel->SetActive(false);
  Show();
}

void LapTimer::Show() {
  if (LapText)
    EnglishOverlay::Write(LapText.get(), fmt::format("اللفة {}", lap + 1),
                          fmt::format("LAP {}", lap + 1));
  if (TimeText) TimeText->text = Format(lapTime);
  const std::string best = bestLap > 0 ? Format(bestLap) : "-:--.--";
  if (BestText) EnglishOverlay::Write(BestText.get(), "الأفضل " + best, "BEST " + best);
}

}  // namespace tv
