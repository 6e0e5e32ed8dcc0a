#pragma once

// What the game sees of the user interface: the canvas, rect transforms, images, texts, buttons,
// toggles, sliders, masks, event triggers and the event system's pointer data.

#include "media/ui/Button.h"
#include "media/ui/Canvas.h"
#include "media/ui/EventSystem.h"
#include "media/ui/EventTrigger.h"
#include "media/ui/Image.h"
#include "media/ui/Mask.h"
#include "media/ui/PointerEventData.h"
#include "media/ui/RectTransform.h"
#include "media/ui/Slider.h"
#include "media/ui/Text.h"
#include "media/ui/Toggle.h"
