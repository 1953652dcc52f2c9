/*
 * Registers the radio's fields with the reflector by name and runs no logic itself.
 */
#include "game/garage/RadioChanger.h"

namespace tv {

void RadioChanger::Reflect(Reflector<RadioChanger>& r) {
  TV_FIELD(r, MusicOn);
  TV_FIELD(r, MusicOff);
  TV_FIELD(r, MusicLoop);
  TV_FIELD(r, key);
  TV_FIELD(r, defaultTrack);
  TV_FIELD(r, audios);
  TV_FIELD(r, thisPitch);
}

}  // namespace tv
