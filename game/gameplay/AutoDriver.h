#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/io/Json.h"
#include "engine/math/MathTypes.h"

namespace tv {

class CarController;

// An autopilot for the player car: follows a course's centre line, brakes before corners and
// throws the car into a handbrake slide through them, holding it with counter-steer. It writes
// the car's four inputs and nothing else, so whatever it scores was driven.
class AutoDriver : public MonoBehaviour {
  TV_CLASS(AutoDriver, MonoBehaviour)
 public:
  static void Reflect(Reflector<AutoDriver>& r);

  // Where a driver started without a line asks for the current course's (the content layer
  // knows the course builders); empty when there is none. Set once when the game is installed.
  static inline std::function<std::vector<Vector3>()> CourseLine;
  // Settings by field name, as data and the command line give them.
  using Settings = std::vector<std::pair<std::string, float>>;
  // A course's tuning: settings from the start, and more from given metres along the line on (a
  // corner or a straight of its own). The content layer reads the current course's from its data
  // on StartDriving; empty, the driver keeps the defaults below.
  struct Tuning {
    Settings settings;
    std::vector<std::pair<float, Settings>> sections;  // metres along the line, rising
  };
  static inline std::function<Tuning()> CourseTuning;
  // A tuning from data: numbers by setting name, and "sections": [{"at": metres, NAME: number}].
  // Anything else is logged (with `where`) and skipped.
  static Tuning TuningFrom(const Json& entry, std::string_view where);
  // Drive on this tuning instead of the course's (the command line's), from the next StartDriving.
  void GiveTuning(Tuning tuning) { given_ = std::move(tuning); }
  int section() const { return section_; }    // sections begun so far
  float travelled() const { return along_; }  // metres along the line

  // Sets each named setting through the registry. An unknown or unsettable name is logged and
  // skipped; false when any was.
  bool Apply(const Settings& settings);

  std::vector<Vector3> Waypoints;  // world centre line, start to end
  bool driving = false;
  float topSpeed = 149.289f;     // km/h on straights
  float cornerSpeed = 89.51f;    // km/h into a right-angle corner
  float lookAhead = 10;          // m, plus a little per km/h
  float driftMinTurn = 22.675f;  // degrees of corner that picks the side of the next slide
  float roadWidth = 30;          // m between the walls
  // The slide. The car scores past 30 degrees at 80 km/h and more, and its front wheels can catch
  // a slide only a few degrees beyond that, so the window is narrow. The figures were tuned by
  // driving the career courses headless.
  float driftAngle = 33.797f;        // degrees of slide held
  float driftEntrySpeed = 100.347f;  // km/h to throw the tail out
  float driftExitSpeed = 77.471f;    // km/h below which the slide is given up
  float flickAngle = 21.774f;        // degrees of slide the handbrake throws
  float flickTime = 0.453f;          // s of handbrake at most
  float slideGain = 52.646f;         // wheel degrees per 10 degrees of slide error
  float slideLead = 0.382f;          // s ahead the slide angle is judged
  float travelGain = 15;             // degrees of travel error per degree of wheel
  float liftMargin = 3.23f;          // degrees over the hold angle that lift the throttle
  float handbrakeBelow = 5.402f;     // degrees under it that pull the handbrake
  float swingPast = 45;              // degrees the travel crosses the line before swinging
  float wideLimit = 345.467f;        // degrees off the line that end a slide
  float catchAngle = 0;              // degrees of slide the wheel catches outside a hold
  float catchGain = 0.975f;          // how far past the travel it points then
  float gateReach = 27.919f;         // m before a slow-motion gate the slide is held through it
  float gripTime = 0.409f;           // s of grip between slides at least
  float wallLook = 0.102f;           // s ahead the car's place across the road is judged
  float bankSeconds = 2.259f;        // s of clean driving before the finish, so the drift banks
  // Once the score on the HUD (banked, plus the chain times its multiplier) is this much over the
  // level's target, the driver stops sliding so the chain banks, and takes no more risks: a hit
  // would wipe the chain, and five wreck the car.
  float bankMargin = 0.08f;
  float cruiseSpeed = 110;  // km/h at most once the target is banked
  // The chain: slides less than 3 s apart add up, and a slow-motion gate multiplies all of it,
  // so a slide is thrown to keep a chain alive once it has idled this long (s; 0: never) ...
  float chainKeep = 0;
  float chainMinSpeed = 85;  // km/h at least for that
  // ... and a chain worth this much (points, times its multiplier; 0: no limit) is banked by
  // driving clean, unless a gate is within gateHold metres ahead.
  float bankChunk = 0;
  float gateHold = 150;
  // A chain is kept alive as with chainKeep, but only while it is already multiplied (multKeep),
  // or while a gate is within gateKeepReach metres ahead (gateKeep): where a chain is worth the
  // most (s; 0: never).
  float multKeep = 0;
  float gateKeep = 0;
  float gateKeepReach = 200;
  // A slide that ends is brought down at this many degrees a second (0: let go at once) until
  // it is under unwindEnd degrees.
  float unwindRate = 0;
  float unwindEnd = 8;
  // The sideways pull of a slide (m/s^2; 0: not judged), for when a hold heading for a wall must
  // swing over to stop short of it by apexMargin metres.
  float apexAccel = 0;
  float apexMargin = 2;
  float gateLead = 0;   // s before a gate the slide for it is thrown (0: the flick time and 0.3)
  float gateSpeed = 0;  // km/h wanted on that stretch (0: the usual)
  float gatePrep = 0;   // m before a gate where no other slide is begun (0: no such stretch)
  float spinBrake = 0;  // degrees of slide out of a hold past which it brakes (0: never)

  void StartDriving();
  void StopDriving();
  void Update() override;

  // Which way and how hard to turn the wheel for a heading error (degrees, + right); exposed for
  // the tests of the control law.
  static float SteerFor(float headingError, float slideAngle, bool drifting);

 private:
  CarController* Car() const;
  Vector3 Target(const Vector3& from, float ahead, int& segment) const;
  float TurnAhead(int segment, const Vector3& from, float within, float& distance) const;
  Tuning tuning_;
  std::optional<Tuning> given_;
  int section_ = 0;
  float along_ = 0;
  float length_ = 0;  // metres of the whole line
  int segment_ = 0;
  float stuckTimer_ = 0;
  float reverseTimer_ = 0;
  float lastSlide_ = 0;
  int phase_ = 0;  // 0 grip, 1 flick, 2 hold the slide, 3 straighten, 4 unwind the slide
  float unwindFrom_ = 0;
  float phaseTime_ = 0;
  bool switched_ = false;     // the hold swung over to the other side
  std::vector<float> gates_;  // slow-motion gates, metres along the line
  int driftSign_ = 0;         // +1 a slide turning right, -1 turning left
  // The level's target as the HUD shows it; 0 when there is none (no career level).
  static int TargetOnHud();
};

}  // namespace tv
