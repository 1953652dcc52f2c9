#pragma once
#include "engine/core/Component.h"

namespace tv {

class Animator;
class AudioSource;

// A pet beside the walking character: it trots at a point ahead and to the right of it and,
// when the character throws a ball, runs to the ball, picks it up and brings it back. It moves by
// position alone (through obstacles, up and down with its target), every physics step.
class dogController : public MonoBehaviour {
  TV_CLASS(dogController, MonoBehaviour)
 public:
  static void Reflect(Reflector<dogController>& r);

  Ref<Transform> player;  // the character; its rigid body's speed drives the pet's animation
  Ref<Animator> playerAnim;
  float distanceFromPlayer = 2;
  float forwardDistance = 2;
  float upwardDistance = 1;
  float walkSpeedThreshold = 1;
  float followSpeed = 5;
  float fetchSpeed = 10;
  float returnSpeed = 5;
  Ref<Animator> dogAnimator;
  Ref<GameObject> ball;
  PrefabRef ballPrefab;  // the ball to throw; it carries a rigid body
  bool isFollowingPlayer = true;
  bool isFetchingBall = false;
  bool nextBall = false;  // a throw is under way, or the last ball is not back yet
  Ref<AudioSource> dogSound;

  void OnEnable() override;
  void FixedUpdate() override;

  void ballThrowing();
  void STAY();
  Routine ThrowBall();

 private:
  void FollowPlayer(float dt);
  void FetchBall(float dt);
  void ReturnToPlayer(float dt);
  void SetAnim(bool running, bool walking);
};

}  // namespace tv
