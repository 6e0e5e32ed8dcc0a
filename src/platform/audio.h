#pragma once

// What the game sees of sound: audio sources and the clips they play.

#include "media/audio/AudioClip.h"
#include "media/audio/AudioSource.h"
