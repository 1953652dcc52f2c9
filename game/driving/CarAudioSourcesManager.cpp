/*
 * Sets the mute flag on the audio sources found in the scene, skipping those on this object. The
 * list is rebuilt at each call, so newly spawned sources are included.
 */
#include "game/driving/CarAudioSourcesManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Debug.h"

namespace tv {

void CarAudioSourcesManager::Reflect(Reflector<CarAudioSourcesManager>& r) {
  TV_FIELD(r, CarAudioSources);
  TV_OP(r, MuteUnmuteSounds);
}

void CarAudioSourcesManager::MuteUnmuteSounds(bool isMute) {
  CarAudioSources.clear();
  for (AudioSource* s : FindObjectsOfType<AudioSource>()) CarAudioSources.emplace_back(s);
  for (auto& ref : CarAudioSources) {
    AudioSource* s = ref.get();
    if (!s || s->gameObject == gameObject) continue;
    // Sources already in the wanted state are passed over, which also keeps them out of the log.
    if (s->mute == isMute) continue;
    s->mute = isMute;
    Debug::Log("Muting");
  }
}

}  // namespace tv
