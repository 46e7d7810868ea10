#pragma once

#include "encoders.h"

// Smileys with two faces in a little scene: a toast, a boxing match, a kiss, a party.
namespace art::scenes {

Anim beer();
Anim boks();
Anim cheekKiss();
Anim friday();

}  // namespace art::scenes
