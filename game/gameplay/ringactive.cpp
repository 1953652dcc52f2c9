/*
 * Reacts to the player's car by hiding this ring, playing the checkpoint sound and moving the
 * shared chain's counter on.
 */
#include "game/gameplay/ringactive.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/MusicPlayers.h"
#include "game/gameplay/levelonemission.h"

namespace tv {

namespace {
void Pass() {
  if (MusicPlayers* music = MusicPlayers::instance.get())
    CallOperation(music, "PlayCheckPointSOund");
  if (levelonemission* chain = levelonemission::instance.get()) {
    ++chain->x;
    chain->activenextchkpoint();
  }
}
}  // namespace

void ringactive::OnTriggerEnter(Collider* other) {
  if (!other || !other->gameObject->CompareTag("Player")) return;
  gameObject->SetActive(false);
  Pass();
  // With aho, a counter at 4 goes to 5 and then 6, showing both of those rings.
  if (aho) Pass();
}

}  // namespace tv
