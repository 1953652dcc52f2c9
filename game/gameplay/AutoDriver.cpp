#include "game/gameplay/AutoDriver.h"

#include <fmt/format.h>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/driving/SlowMoHandler.h"
#include "game/driving/SlowMoTrigger.h"
#include "game/gameplay/AutoAdWithSpin.h"
#include "game/gameplay/MiniGameController.h"
#include "game/gameplay/ScoreManager.h"
#include "platform/vehicle/CarController.h"

namespace tv {
namespace {
constexpr float kDeg = 57.29578f;

float YawOf(float x, float z) { return std::atan2(x, z) * kDeg; }
float Wrap(float a) {
  while (a > 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}
float Flat(const Vector3& a, const Vector3& b) { return std::hypot(b.x - a.x, b.z - a.z); }
// 0..1 along a→b of the point nearest p (in the ground plane).
float Along(const Vector3& a, const Vector3& b, const Vector3& p) {
  const float dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
  if (len2 < 1e-6f) return 1;
  return ((p.x - a.x) * dx + (p.z - a.z) * dz) / len2;
}
}  // namespace

void AutoDriver::Reflect(Reflector<AutoDriver>& r) {
  TV_FIELD(r, Waypoints);
  TV_FIELD(r, driving);
  TV_FIELD(r, topSpeed);
  TV_FIELD(r, cornerSpeed);
  TV_FIELD(r, lookAhead);
  TV_FIELD(r, driftMinTurn);
  TV_FIELD(r, roadWidth);
  TV_FIELD(r, driftAngle);
  TV_FIELD(r, driftEntrySpeed);
  TV_FIELD(r, driftExitSpeed);
  TV_FIELD(r, flickAngle);
  TV_FIELD(r, flickTime);
  TV_FIELD(r, slideGain);
  TV_FIELD(r, slideLead);
  TV_FIELD(r, travelGain);
  TV_FIELD(r, liftMargin);
  TV_FIELD(r, handbrakeBelow);
  TV_FIELD(r, swingPast);
  TV_FIELD(r, wideLimit);
  TV_FIELD(r, catchAngle);
  TV_FIELD(r, catchGain);
  TV_FIELD(r, gateReach);
  TV_FIELD(r, gripTime);
  TV_FIELD(r, wallLook);
  TV_FIELD(r, bankSeconds);
  TV_FIELD(r, bankMargin);
  TV_FIELD(r, cruiseSpeed);
  TV_FIELD(r, chainKeep);
  TV_FIELD(r, chainMinSpeed);
  TV_FIELD(r, multKeep);
  TV_FIELD(r, gateKeep);
  TV_FIELD(r, gateKeepReach);
  TV_FIELD(r, bankChunk);
  TV_FIELD(r, gateHold);
  TV_FIELD(r, unwindRate);
  TV_FIELD(r, unwindEnd);
  TV_FIELD(r, apexAccel);
  TV_FIELD(r, apexMargin);
  TV_FIELD(r, spinBrake);
  TV_FIELD(r, gatePrep);
  TV_FIELD(r, gateLead);
  TV_FIELD(r, gateSpeed);
  TV_OP(r, StartDriving);
  TV_OP(r, StopDriving);
}

int AutoDriver::TargetOnHud() {
  const MiniGameController* game = MiniGameController::Instance.get();
  const Text* text = game ? game->TargetScore.get() : nullptr;
  if (!text) return 0;
  int target = 0;
  const std::string& s = text->text;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), target);
  return ec == std::errc() && end == s.data() + s.size() && target > 0 ? target : 0;
}

CarController* AutoDriver::Car() const { return CarController::ActivePlayerVehicle(); }

bool AutoDriver::Apply(const Settings& settings) {
  bool all = true;
  for (const auto& [name, value] : settings) {
    const FieldInfo* f = GetType().FindField(name);
    if (!f || f->kind != ValueKind::Float || !f->set(this, Value(value))) {
      Debug::LogError("AutoDriver: no setting '" + name + "'; left as it was");
      all = false;
    }
  }
  return all;
}

AutoDriver::Tuning AutoDriver::TuningFrom(const Json& entry, std::string_view where) {
  Tuning out;
  auto read = [&](const Json& object, Settings& into, const std::string& place) {
    for (const auto& [name, value] : object.items()) {
      if (name == "sections" || (name == "at" && &into != &out.settings)) continue;
      if (value.is_number())
        into.emplace_back(name, value.get<float>());
      else
        Debug::LogError(fmt::format("{}: {}'s '{}' is not a number; skipped", where, place, name));
    }
  };
  if (!entry.is_object()) return out;
  read(entry, out.settings, "the tuning");
  if (const auto s = entry.find("sections"); s != entry.end() && s->is_array()) {
    float last = -1e9f;
    for (const Json& section : *s) {
      const float at = JsonGet<float>(section, "at", -1);
      if (!section.is_object() || at < last || at < 0) {
        Debug::LogError(
            fmt::format("{}: a section without a rising 'at'; the rest skipped", where));
        break;
      }
      last = at;
      out.sections.emplace_back(at, Settings{});
      read(section, out.sections.back().second, fmt::format("the section at {} m", at));
    }
  }
  return out;
}

void AutoDriver::StartDriving() {
  tuning_ = given_ ? *given_ : CourseTuning ? CourseTuning() : Tuning{};
  Apply(tuning_.settings);
  section_ = 0;
  along_ = 0;
  if (Waypoints.size() < 2 && CourseLine) Waypoints = CourseLine();
  if (Waypoints.size() < 2) Debug::Log("AutoDriver: no course line here; driving straight on");
  segment_ = 0;
  phase_ = 0;
  phaseTime_ = 0;
  stuckTimer_ = reverseTimer_ = 0;
  driving = true;
  length_ = 0;
  for (size_t i = 0; i + 1 < Waypoints.size(); ++i) length_ += Flat(Waypoints[i], Waypoints[i + 1]);
  // The slow-motion gates on the road, as distances along the line: a drift through one pays.
  gates_.clear();
  std::vector<Vector3> spots;
  for (SlowMoTrigger* g : FindObjectsOfType<SlowMoTrigger>())
    spots.push_back(g->transform->position());
  for (SlowMoHandler* g : FindObjectsOfType<SlowMoHandler>())
    spots.push_back(g->transform->position());
  for (const Vector3& p : spots) {
    float best = 1e9f, at = 0, run = 0;
    for (size_t i = 0; i + 1 < Waypoints.size(); ++i) {
      const float len = Flat(Waypoints[i], Waypoints[i + 1]);
      const float u = std::clamp(Along(Waypoints[i], Waypoints[i + 1], p), 0.f, 1.f);
      const Vector3 q = Waypoints[i] + (Waypoints[i + 1] - Waypoints[i]) * u;
      if (const float d = Flat(p, q); d < best) {
        best = d;
        at = run + len * u;
      }
      run += len;
    }
    if (best < 20) gates_.push_back(at);
  }
  std::sort(gates_.begin(), gates_.end());
}

void AutoDriver::StopDriving() {
  driving = false;
  if (CarController* car = Car()) {
    car->externalController = false;  // the touch controls drive again
    car->gasInput = car->brakeInput = car->steerInput = car->handbrakeInput = 0;
  }
}

Vector3 AutoDriver::Target(const Vector3& from, float ahead, int& segment) const {
  const int last = static_cast<int>(Waypoints.size()) - 1;
  while (segment < last - 1 && Along(Waypoints[segment], Waypoints[segment + 1], from) >= 1)
    ++segment;
  const float t = std::clamp(Along(Waypoints[segment], Waypoints[segment + 1], from), 0.f, 1.f);
  Vector3 p = Waypoints[segment] + (Waypoints[segment + 1] - Waypoints[segment]) * t;
  for (int i = segment + 1; i <= last; ++i) {
    const float d = Flat(p, Waypoints[i]);
    if (d >= ahead) return p + (Waypoints[i] - p) * (ahead / d);
    ahead -= d;
    p = Waypoints[i];
  }
  // Past the last point: keep going the way the line ends.
  const Vector3 dir = Waypoints[last] - Waypoints[last - 1];
  const float len = std::max(0.01f, Flat(Waypoints[last - 1], Waypoints[last]));
  return p + dir * ((ahead + 20) / len);
}

// The sharpest bend (turns of nearby points summed, + right) within `within` metres, and how far
// away it starts.
float AutoDriver::TurnAhead(int segment, const Vector3& from, float within, float& distance) const {
  const int last = static_cast<int>(Waypoints.size()) - 1;
  float best = 0, run = 0, runStart = 0, d = Flat(from, Waypoints[segment + 1]);
  distance = within;
  Vector3 prevDir = Waypoints[segment + 1] - Waypoints[segment];
  for (int i = segment + 1; i < last && d < within; ++i) {
    const Vector3 dir = Waypoints[i + 1] - Waypoints[i];
    const float turn = Wrap(YawOf(dir.x, dir.z) - YawOf(prevDir.x, prevDir.z));
    const float len = Flat(Waypoints[i], Waypoints[i + 1]);
    if (std::abs(turn) > 2 && (run == 0 || (turn > 0) == (run > 0))) {
      if (run == 0) runStart = d;
      run += turn;
    } else if (std::abs(turn) > 2) {
      run = turn;
      runStart = d;
    }
    if (std::abs(run) > std::abs(best)) {
      best = run;
      distance = runStart;
    }
    if (len > 45) run = 0;  // a long straight ends a bend
    d += len;
    prevDir = dir;
  }
  return best;
}

float AutoDriver::SteerFor(float headingError, float slideAngle, bool drifting) {
  // The front wheels point at the aim; in a slide that is the counter-steer (the nose is turned
  // away from the travel), and the slide angle the car is asked to hold adds to it.
  const float s = drifting ? headingError / 15.f + slideAngle / 30.f : headingError / 20.f;
  return std::clamp(s, -1.f, 1.f);
}

void AutoDriver::Update() {
  if (!driving) return;
  CarController* car = Car();
  if (!car) return;
  car->externalController = true;  // so the touch controls do not write over these inputs
  // The free-cash offer freezes the car every so often; a player closes it and drives on.
  if (AutoAdWithSpin* spin = AutoAdWithSpin::instance.get())
    if (spin->FreeCashPanel && spin->FreeCashPanel->activeInHierarchy())
      if (Transform* close = spin->FreeCashPanel->transform()->Find("Close"))
        if (auto* button = close->gameObject->GetComponent<Button>(); button && button->Click())
          Debug::Log("AutoDriver: closed the free-cash offer");
  Transform* t = car->gameObject->transform();
  const Vector3 pos = t->position(), fwd = t->forward();
  const float heading = YawOf(fwd.x, fwd.z);
  const float kmh = car->speed();
  Vector3 vel = fwd;
  if (Rigidbody* rb = car->rigid()) vel = rb->velocity();
  const bool moving = std::hypot(vel.x, vel.z) > 2;
  const float slide = moving ? car->slideAngle() : 0;
  const float dt = std::max(Time::deltaTime, 1e-4f);
  const float coming = slide + (slide - lastSlide_) / dt * 0.35f;
  const float lastSlide = lastSlide_;
  lastSlide_ = slide;
  car->brakeInput = car->handbrakeInput = 0;

  if (Waypoints.size() < 2) {
    car->gasInput = kmh < topSpeed ? 1.f : 0.f;
    car->steerInput = 0;
    return;
  }
  const Vector3 aim = Target(pos, lookAhead + kmh * 0.12f, segment_);
  const float aimYaw = YawOf(aim.x - pos.x, aim.z - pos.z);
  const float error = Wrap(aimYaw - heading);
  const float travel = moving ? YawOf(vel.x, vel.z) : heading;
  const float travelErr = Wrap(aimYaw - travel);
  // Where the car is across the road, and how far the line still runs.
  const Vector3 a = Waypoints[segment_], b = Waypoints[segment_ + 1];
  const float segLen = std::max(0.01f, Flat(a, b));
  const float rx = (b.z - a.z) / segLen, rz = -(b.x - a.x) / segLen;  // the line's right
  const float offset = (pos.x - a.x) * rx + (pos.z - a.z) * rz;
  const float sideVel = vel.x * rx + vel.z * rz;
  float remaining = segLen * (1 - std::clamp(Along(a, b, pos), 0.f, 1.f));
  for (size_t i = segment_ + 1; i + 1 < Waypoints.size(); ++i)
    remaining += Flat(Waypoints[i], Waypoints[i + 1]);
  along_ = length_ - remaining;
  while (section_ < static_cast<int>(tuning_.sections.size()) &&
         along_ >= tuning_.sections[section_].first)
    Apply(tuning_.sections[section_++].second);
  float gateAhead = 1e9f;
  for (float g : gates_)
    if (g - along_ > -3) {
      gateAhead = g - along_;
      break;
    }
  const bool gateNear = gateAhead < gateReach;
  // Short of a gate no slide is begun that would still be running out when the gate comes: the
  // car gathers speed and throws the slide just before it.
  const float gateFlickAt =
      std::max(kmh, 1.f) / 3.6f * (gateLead > 0 ? gateLead : flickTime + 0.3f) + 5;
  const bool gateWait = gatePrep > 0 && gateAhead < gatePrep && gateAhead > gateFlickAt;
  const float comingOffset = offset + sideVel * wallLook;
  const float room = roadWidth * 0.5f - 4;

  float bendAt = 0;
  const float bend = TurnAhead(segment_, pos, 40 + kmh * 0.6f, bendAt);
  const float sharp = std::min(std::abs(bend), 120.f) / 90.f;
  // What the HUD says: enough scored to stop sliding, or enough banked to take it easy.
  bool enough = false, won = false, keepChain = false, bankChain = false;
  if (const ScoreManager* score = ScoreManager::instance.get()) {
    const float chain =
        static_cast<float>(score->ScoreCounter) * static_cast<float>(score->ScoreMultiplier);
    const bool idle = score->ScoreCounter > 0 && score->StartCounterTimeout;
    float keepAfter = chainKeep > 0 ? chainKeep : 1e9f;
    if (multKeep > 0 && score->ScoreMultiplier >= 2) keepAfter = std::min(keepAfter, multKeep);
    if (gateKeep > 0 && gateAhead < gateKeepReach) keepAfter = std::min(keepAfter, gateKeep);
    keepChain = idle && score->ScoreCounterTimeout > keepAfter && kmh > chainMinSpeed;
    bankChain = bankChunk > 0 && chain >= bankChunk && gateAhead > gateHold;
    if (const int target = TargetOnHud(); target > 0) {
      const float goal = static_cast<float>(target) * (1 + bankMargin);
      enough = static_cast<float>(score->TotalScoreCounter) +
                   static_cast<float>(score->ScoreCounter) *
                       static_cast<float>(score->ScoreMultiplier) >=
               goal;
      won = static_cast<float>(score->TotalScoreCounter) >= goal;
    }
  }
  float wanted = topSpeed - (topSpeed - cornerSpeed) * std::min(sharp, 1.f);
  if (won) wanted = std::min(wanted, cruiseSpeed);
  // A gate wants speed: the slide through it bleeds some, and it only counts above 80 km/h.
  if (gateWait && gateSpeed > 0 && !won) wanted = std::max(wanted, gateSpeed);
  const float v = kmh / 3.6f, vw = wanted / 3.6f;
  const bool braking = v > vw && (v * v - vw * vw) / 14.f > bendAt - 5;

  if (reverseTimer_ > 0) {
    reverseTimer_ -= Time::deltaTime;
    car->gasInput = 0;
    car->brakeInput = 1;
    car->steerInput = error > 0 ? -1.f : 1.f;
    phase_ = 0;
    return;
  }
  stuckTimer_ = kmh < 3 ? stuckTimer_ + Time::deltaTime : 0;
  if (stuckTimer_ > 1.5f) {
    stuckTimer_ = 0;
    reverseTimer_ = 1.5f;
    phase_ = 0;
  }

  // The last stretch is driven clean so the chain is banked before the finish line.
  const bool banking = remaining < v * bankSeconds + 30;
  // Enough scored: no new slide, but the one under way ends as it would (cut short, it spins).
  const bool noSlide = banking || enough || bankChain;
  phaseTime_ += dt;
  auto go = [&](int p) {
    phase_ = p;
    switched_ = false;
    phaseTime_ = 0;
  };
  switch (phase_) {
    case 0:  // grip: line up, and throw the tail out when fast enough
      if (!noSlide && std::abs(slide) < 8 &&
          ((!braking && !gateWait && kmh > driftEntrySpeed && phaseTime_ > gripTime) ||
           (!braking && !gateWait && keepChain) ||
           (gateAhead < gateFlickAt && (gateNear || gateLead > 0) && kmh > driftExitSpeed + 8))) {
        int side = travelErr > 3 ? 1 : travelErr < -3 ? -1 : (offset > 0 ? -1 : 1);
        if (std::abs(bend) >= driftMinTurn && bendAt < 20 + kmh * 0.2f) side = bend > 0 ? 1 : -1;
        // No slide towards a wall close by: a slide carries the car to its outside.
        if (side * comingOffset > room - 6) side = -side;
        driftSign_ = side;
        go(1);
      }
      break;
    case 1:  // flick: handbrake and wheel
      if (driftSign_ * slide < -flickAngle || phaseTime_ > flickTime) go(2);
      break;
    case 2: {  // hold the slide
      // Curving towards the side it is already heading for, the car nears that wall ever
      // faster: swing over while the slide the other way can still stop it short of the wall.
      const float towards = driftSign_ * sideVel;
      const bool wallAhead =
          apexAccel > 0 && towards > 0 &&
          driftSign_ * offset + towards * towards / (2 * apexAccel) > room + 4 - apexMargin;
      // Past the line: swing the tail over and hold the slide the other way.
      if (((!gateNear && driftSign_ * travelErr < -swingPast) || wallAhead) &&
          kmh > driftExitSpeed + 2 && std::abs(slide) < 38 && !banking &&
          std::abs(comingOffset) < room + (wallAhead ? 4 : 0)) {
        driftSign_ = -driftSign_;
        phaseTime_ = 0;
        switched_ = true;
        break;
      }
      if (gateNear && kmh > driftExitSpeed && std::abs(slide) < 60 &&
          std::abs(comingOffset) < room + 3)
        break;  // through the gate first
      if (kmh < driftExitSpeed || driftSign_ * travelErr < -swingPast || wallAhead ||
          driftSign_ * travelErr > wideLimit || std::abs(slide) > 60 ||
          (driftSign_ * slide > -5 && phaseTime_ > (switched_ ? 0.9f : 0.3f)) ||
          std::abs(comingOffset) > room || banking) {
        // Let go at once, or bring the slide down first: released at full angle the tail snaps
        // over to the other side.
        const float from = std::abs(slide);
        go(unwindRate > 0 && from < 60 ? 4 : 3);
        unwindFrom_ = from;
      }
      break;
    }
    case 3:  // straighten
      if (std::abs(slide) < 8) go(0);
      break;
    case 4:  // unwind the slide
      if (std::abs(slide) > 60 || std::abs(comingOffset) > room + 3)
        go(3);
      else if (std::abs(slide) < unwindEnd || unwindFrom_ - unwindRate * phaseTime_ < unwindEnd)
        go(0);
      break;
  }
  if (phase_ == 1) {
    car->steerInput = static_cast<float>(driftSign_);
    car->handbrakeInput = 1;
    car->gasInput = 1;
  } else if (phase_ == 2 || phase_ == 4) {
    const float target =
        -driftSign_ *
        (phase_ == 2 ? driftAngle : std::max(0.f, unwindFrom_ - unwindRate * phaseTime_));
    // Point the front wheels along the travel, and past it by the angle to take off; the car's
    // own counter-steer share (0.3 of the slide) comes on top of the wheel.
    const float lock = 45 - 19 * std::min(kmh / 150.f, 1.f);
    const float ahead = slide + (slide - lastSlide) / dt * slideLead;
    const float wheel = ahead + (ahead - target) * slideGain / 10.f + travelErr / travelGain;
    car->steerInput = std::clamp((wheel - 0.3f * slide) / lock, -1.f, 1.f);
    car->gasInput = driftSign_ * (ahead - target) < -liftMargin ? 0.f : 1.f;
    if (phase_ == 2 && driftSign_ * (ahead - target) > handbrakeBelow) car->handbrakeInput = 1;
  } else {
    car->steerInput = SteerFor(error, coming, std::abs(slide) > 8);
    // A slide is caught before the line is followed: the wheels along the travel and past it, or
    // at least never turned into it.
    if (catchAngle > 0 && std::abs(slide) > catchAngle) {
      const float lock = 45 - 19 * std::min(kmh / 150.f, 1.f);
      const float ahead = slide + (slide - lastSlide) / dt * slideLead;
      const float wheel = ahead * (1 + catchGain);
      car->steerInput = std::clamp((wheel - 0.3f * slide) / lock, -1.f, 1.f);
    } else if (catchAngle <= 0) {
      if (slide > 12) car->steerInput = std::max(car->steerInput, 0.f);
      if (slide < -12) car->steerInput = std::min(car->steerInput, 0.f);
    }
    car->brakeInput = braking ? 1.f : 0.f;
    car->gasInput = braking ? 0.f : (kmh < wanted ? 1.f : 0.f);
    // Spinning beyond what the wheel can catch: off the gas and on the brakes, so whatever it
    // hits it hits slowly.
    if (spinBrake > 0 && std::abs(slide) > spinBrake && kmh > 20) {
      car->gasInput = 0;
      car->brakeInput = 1;
    }
  }
}

}  // namespace tv
