#pragma once

// What the game sees of animation: animators with bool parameters, speed and state queries.

#include "media/animation/Animator.h"
