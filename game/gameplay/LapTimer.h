#pragma once
#include <string>

#include "engine/core/Component.h"

namespace tv {

class Text;

// Times laps of a circuit. Its gates (`LapCheckpoint`) are numbered from the start/finish line, 0,
// round the track; a lap counts only when the player's car has passed every gate in order and
// crosses the line again, so cutting across the infield or driving the circuit backwards never
// counts. Crossing the line always starts a fresh lap. The best lap is kept, and saved under
// `bestLapKey` when one is given.
class LapTimer : public MonoBehaviour {
  TV_CLASS(LapTimer, MonoBehaviour)
 public:
  static void Reflect(Reflector<LapTimer>& r);

  int checkpointCount = 0;  // gates with the line; 0: counted from the scene's gates at start
  std::string bestLapKey;   // plain preference (float, seconds) for the best lap; empty: not kept

  // Read-outs.
  bool running = false;    // a lap is under way
  int lap = 0;             // laps completed
  int nextCheckpoint = 0;  // the gate the lap needs next (0: the line, to finish it)
  float lapTime = 0;       // seconds into the lap under way
  float lastLap = 0;       // the last completed lap, 0 before one
  float bestLap = 0;       // the best completed lap, 0 before one

  Ref<GameObject> LapPanel;  // shown once the first lap starts
  Ref<Text> LapText, TimeText, BestText;

  // A gate reports that the player's car passed it.
  void Passed(int checkpoint);
  // Forgets the lap under way and the laps driven (the best lap stays).
  void ResetLaps();

  // "1:05.30": minutes, seconds and hundredths.
  static std::string Format(float seconds);

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Show();
  bool loggedBadGate_ = false;
};

}  // namespace tv
