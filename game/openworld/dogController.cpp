/*
 * Runs a companion pet as a small state machine stepped with physics: two flags choose between
 * following the character, running to a thrown ball and coming back. ThrowBall, a coroutine, sets
 * the flags for a fetch once the ball exists; FetchBall clears both at the ball, which selects the
 * return, and ReturnToPlayer sets following again. nextBall goes up when a throw starts and down
 * when the pet is back, so STAY refuses another throw in between.
 */
#include "game/openworld/dogController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "game/monetisation/AdManager.h"
#include "platform/analytics/Analytics.h"

namespace tv {

void dogController::Reflect(Reflector<dogController>& r) {
  TV_FIELD(r, player);
  TV_FIELD(r, playerAnim);
  TV_FIELD(r, distanceFromPlayer);
  TV_FIELD(r, forwardDistance);
  TV_FIELD(r, upwardDistance);
  TV_FIELD(r, walkSpeedThreshold);
  TV_FIELD(r, followSpeed);
  TV_FIELD(r, fetchSpeed);
  TV_FIELD(r, returnSpeed);
  TV_FIELD(r, dogAnimator);
  TV_FIELD(r, ball);
  TV_FIELD(r, ballPrefab);
  TV_FIELD(r, isFollowingPlayer);
  TV_FIELD(r, isFetchingBall);
  TV_FIELD(r, nextBall);
  TV_FIELD(r, dogSound);
  TV_OP(r, ballThrowing);
  TV_OP(r, STAY);
  TV_OP(r, ThrowBall);
}

// Shown again (a pet adopted, the character back from a car): a fresh start beside the character.
void dogController::OnEnable() {
  isFollowingPlayer = true;
  isFetchingBall = false;
  nextBall = false;
  // STAY refuses to throw while ball is set, so the handle is emptied along with the object.
  if (ball) Destroy(ball.get());
  ball = nullptr;
}

void dogController::SetAnim(bool running, bool walking) {
  if (!dogAnimator) return;
  dogAnimator->SetBool("IsRunning", running);
  dogAnimator->SetBool("IsWalking", walking);
}

void dogController::FixedUpdate() {
  if (!player) return;
  const float dt = Time::fixedDeltaTime;
  if (isFollowingPlayer)
    FollowPlayer(dt);
  else if (isFetchingBall)
    FetchBall(dt);
  else
    ReturnToPlayer(dt);
}

void dogController::FollowPlayer(float dt) {
  // The offsets use the character's own axes, so the point turns with it: by default 2 ahead, 2 to
  // the right and 1 up.
  const Vector3 target = player->position() + player->forward() * forwardDistance +
                         player->right() * distanceFromPlayer + player->up() * upwardDistance;
  // Covers a share of the remaining gap each step: followSpeed 5 with a 0.02 s step gives 0.1, so
  // a gap of 2 closes by 0.2. The clamp stops a long step from overshooting.
  transform->SetPosition(
      Lerp(transform->position(), target, std::clamp(followSpeed * dt, 0.0f, 1.0f)));
  transform->SetRotation(player->rotation());
  const auto* rb = player->GetComponent<Rigidbody>();
  const float s = rb ? Magnitude(rb->velocity()) : 0.0f;
  // With the default threshold of 1, a speed of 0.05 idles, 0.5 walks and 3 runs. A character
  // without a rigid body counts as standing still.
  if (s >= 0.1f && s < walkSpeedThreshold)
    SetAnim(false, true);
  else
    SetAnim(s > walkSpeedThreshold, false);
}

void dogController::FetchBall(float dt) {
  // Taken away (destroyed or hidden) by someone else: wait here until shown again.
  if (!ball || !ball->activeInHierarchy()) return;
  // Read again every step, so a ball still rolling is chased to where it is now.
  const Vector3 target = ball->transform()->position() + Vec3::up * upwardDistance;
  transform->SetPosition(MoveTowards(transform->position(), target, fetchSpeed * dt));
  SetAnim(true, false);
  if (Distance(transform->position(), target) < 0.5f) {
    isFetchingBall = false;
    Destroy(ball.get());
    ball = nullptr;
    // With both flags off, the next physics step goes to ReturnToPlayer.
    isFollowingPlayer = false;
  }
}

void dogController::ReturnToPlayer(float dt) {
  // Straight ahead of the character, without the sideways offset; FollowPlayer slides the pet to
  // its side afterwards.
  const Vector3 target =
      player->position() + player->forward() * forwardDistance + Vec3::up * upwardDistance;
  transform->SetPosition(MoveTowards(transform->position(), target, returnSpeed * dt));
  transform->LookAt(player->position());
  SetAnim(true, false);
  if (Distance(transform->position(), target) <= 0.1f) {
    nextBall = false;
    isFollowingPlayer = true;
    isFetchingBall = false;
    Analytics::LogEvent("Dog_Collect_Ball");
  }
}

void dogController::ballThrowing() {
  STAY();
  if (auto* ads = FindObjectOfType<AdManager>()) ads->ShowInterstitial();
}

void dogController::STAY() {
  // A pet not shown now (another one is the companion) stays put.
  if (!player || nextBall || ball || !isActiveAndEnabled()) return;
  StartCoroutine(ThrowBall());
}

Routine dogController::ThrowBall() {
  if (playerAnim) playerAnim->SetTrigger("BallThrow");
  // Raised before the first wait, so a second press during the wind-up is turned down by STAY.
  nextBall = true;
  co_await WaitForSeconds{0.5f};
  if (dogSound) dogSound->Play();
  co_await WaitForSeconds{0.15f};
  // The character may have gone during the 0.65 s of waiting, so it is tested again before its
  // position is used.
  if (!player) {
    nextBall = false;
    co_return;
  }
  const Vector3 f = player->forward();
  GameObject* made =
      Instantiate(ballPrefab.name, player->position() + 2.0f * f + Vec3::up, QuatIdentity());
  if (!made) {
    nextBall = false;  // no ball to fetch: the next throw may try again
    co_return;
  }
  ball = made;
  if (auto* rb = made->GetComponent<Rigidbody>()) rb->AddForce(10.0f * f, ForceMode::Impulse);
  // Switched only now that the ball exists; until here the pet keeps following.
  isFollowingPlayer = false;
  isFetchingBall = true;
}

}  // namespace tv
