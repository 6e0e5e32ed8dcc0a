/*
 * Ties the kind names written in content, such as "Animator", to the component classes that
 * implement them, in a single call on the registry.
 */
#include "media/MediaComponents.h"

#include "engine/ComponentRegistry.h"
#include "media/animation/Animator.h"
#include "media/audio/AudioSource.h"
#include "media/particles/ParticleSystem.h"
#include "media/render/Camera.h"
#include "media/render/Light.h"
#include "media/render/MeshRenderer.h"
#include "media/render/SpriteRenderer.h"
#include "media/render/TextMesh.h"
#include "media/ui/Button.h"
#include "media/ui/Canvas.h"
#include "media/ui/EventTrigger.h"
#include "media/ui/Image.h"
#include "media/ui/Mask.h"
#include "media/ui/RectTransform.h"
#include "media/ui/Slider.h"
#include "media/ui/Text.h"
#include "media/ui/Toggle.h"

namespace grombolt {

// Only fills the registry it is given and creates no component. A new media component needs its
// header included above and a line here, or this call leaves it unregistered.
void RegisterMediaComponents(ComponentRegistry& registry) {
  // The name is a string of its own, not taken from the class, so renaming a class leaves content
  // readable, while changing the string breaks content that uses it.
  registry.Register<Camera>("Camera");
  registry.Register<Light>("Light");
  registry.Register<MeshRenderer>("MeshRenderer");
  registry.Register<SpriteRenderer>("SpriteRenderer");
  registry.Register<TextMesh>("TextMesh");
  registry.Register<Canvas>("Canvas");
  registry.Register<RectTransform>("RectTransform");
  registry.Register<Image>("Image");
  registry.Register<Text>("Text");
  registry.Register<Mask>("Mask");
  registry.Register<Button>("Button");
  registry.Register<Toggle>("Toggle");
  registry.Register<Slider>("Slider");
  registry.Register<EventTrigger>("EventTrigger");
  registry.Register<AudioSource>("AudioSource");
  registry.Register<Animator>("Animator");
  registry.Register<ParticleSystem>("ParticleSystem");
}

}  // namespace grombolt
