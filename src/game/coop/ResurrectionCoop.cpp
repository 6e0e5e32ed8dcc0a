/*
 * Runs the circle as two opposed routines on the owning client: Timer counts timeBeforeDeath down
 * and drains progress, Fill counts currentTime down towards the resurrection. The trigger
 * callbacks swap one for the other as a hero enters or leaves, so the countdown stands still while
 * the circle is occupied. The routine that finishes settles the tank's fate and removes the
 * circle, and SelfRes cuts both short. The other client's copy runs neither routine and draws the
 * two streamed times.
 */
#include "game/coop/ResurrectionCoop.h"

#include <charconv>
#include <cmath>

#include "game/campaign/SaveLoad.h"
#include "game/coop/BotTank.h"
#include "game/coop/CoopContract.h"
#include "game/coop/HeroCoop.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/roomschema.h"
#include "platform/schema.h"

namespace grombolt {
namespace {

// A float as its shortest text that reads back as the same value ("15", "14.98").
std::string FloatText(float value) {
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc{} ? std::string(buffer, end) : std::string();
}

bool IsHero(const Collider& other) { return other.bodyObject().CompareTag("Hero"); }

}  // namespace

void ResurrectionCoop::Describe(ComponentKind& kind) {
  kind.Field("image", &ResurrectionCoop::image)
      .Field("textTimer", &ResurrectionCoop::textTimer)
      .Field("cross", &ResurrectionCoop::cross)
      .Field("prefabRessurectionFx", &ResurrectionCoop::prefabRessurectionFx)
      .Field("maxresTime", &ResurrectionCoop::maxresTime)
      .Field("timeBeforeDeath", &ResurrectionCoop::timeBeforeDeath)
      .Field("textCountRes", &ResurrectionCoop::textCountRes)
      .Method("SelfRes", &ResurrectionCoop::SelfRes);
  room::RemoteCallable(kind, std::string(coop::call::kPlayResurrectionFx), &ResurrectionCoop::PlayResurrectionFx);
}

// For example, 13.5 and 14.5 both give "14", and 0.4 gives "0".
std::string ResurrectionCoop::WholeSeconds(float seconds) {
  // The default rounding mode takes halves to the even neighbour.
  return std::to_string(static_cast<long long>(std::nearbyint(static_cast<double>(seconds))));
}

// The circle comes back without its tank or bot: the caller has to set one, since the routines act
// on whichever is there.
ResurrectionCoop* ResurrectionCoop::PutDown(World& world, Vector3 where) {
  room::RoomService* service = room::RoomService::Of(world);
  if (!service) return nullptr;
  Object* circle = service->InstantiatePlayerObject(std::string(coop::templates::kResCircle),
                                                    {where.x, coop::templates::kResCircleHeight, where.z}, Quaternion(0, 0, 0, 0));
  return circle ? circle->GetComponent<ResurrectionCoop>() : nullptr;
}

void ResurrectionCoop::Start() {
  view = GetComponent<room::NetworkView>();
  // Progress is counted downwards: currentTime equal to maxresTime means none, zero means
  // complete.
  currentTime = maxresTime;
  if (IsMine()) time = StartRoutine(Timer());
  ShowStock();
}

// Runs once, from Start, so a bot's circle must have its bot set by then for the control to be
// hidden.
void ResurrectionCoop::ShowStock() {
  if (!textCountRes) return;
  if (OffersSelfRes()) {
    textCountRes->text = std::to_string(SaveLoad::savesCollection.CountRes);
  } else if (Transform* control = textCountRes->transform().parent()) {
    control->object().SetActive(false);
  }
}

void ResurrectionCoop::Frame() {
  // With maxresTime 5, a currentTime of 5 draws an empty image, 2 draws 0.6 of it and 0 the whole.
  if (image) image->fillAmount = 1 - currentTime / maxresTime;
  if (textTimer) textTimer->text = WholeSeconds(timeBeforeDeath);
  PlaceProgressOverCircle();
  if (OffersSelfRes()) PressControlByKey();
}

// Away from a touch screen the control answers R and the gamepad's Y as well as a click: keys that
// neither the battle nor the in-battle menus use (Enter and A press a menu's selected button).
void ResurrectionCoop::PressControlByKey() const {
  const Input& input = Input::Of(world());
  if (!input.GetKeyDown(Key::R) && !input.GetGamepadButtonDown(GamepadButton::Y)) return;
  Transform* control = textCountRes ? textCountRes->transform().parent() : nullptr;
  auto* button = control ? control->object().GetComponent<Button>() : nullptr;
  if (!button || !button->IsInteractable()) return;
  button->ShowSubmitted();
  button->Click();
}

void ResurrectionCoop::PlaceProgressOverCircle() const {
  const Camera* camera = Camera::main(world());
  auto* rect = image ? image->GetComponent<RectTransform>() : nullptr;
  if (!camera || !rect) return;
  const Vector3 viewport = camera->WorldToViewportPoint(transform().position());
  // Equal anchors pin the image to one point; viewport coordinates can serve as anchors because
  // both run from 0 to 1 across the screen.
  rect->anchorMin = rect->anchorMax = {viewport.x, viewport.y};
}

// Both times are members, so a Timer started again after an interruption goes on from where the
// last one stopped.
Routine ResurrectionCoop::Timer() {
  if (textTimer) {
    textTimer->object().SetActive(true);
    textTimer->text = FloatText(timeBeforeDeath);
  }
  while (timeBeforeDeath > 0) {
    const float dt = Component::time().deltaTime();
    timeBeforeDeath -= dt;
    // Two seconds of progress are gone after 0.4 seconds with nobody in the circle.
    if (currentTime < maxresTime) currentTime += dt * kDrainSpeed;
    co_await NextFrame();
  }
  // A bot's circle that runs out leaves the bot down; nothing is sent for it.
  if (!bot && tank && tank->view) tank->view->RPC(coop::call::kDeath);
  RemoveForEveryone();
}

// The fallen tank is inactive, so whoever enters is the partner (or the bot).
void ResurrectionCoop::TriggerBegin(Collider& other) {
  if (!IsHero(other)) return;
  if (IsMine()) {
    // Only the owner swaps routines; the cross fades on both clients, each from its own trigger.
    onStay = StartRoutine(Fill());
    StopRoutine(time);
  }
  FadeCross(true);
}

void ResurrectionCoop::TriggerEnd(Collider& other) {
  if (!IsHero(other)) return;
  if (IsMine()) {
    StopRoutine(onStay);
    time = StartRoutine(Timer());
  }
  FadeCross(false);
}

// The running fade is stopped first, or two routines would pull the alpha in opposite directions;
// the new one starts from the alpha it finds.
void ResurrectionCoop::FadeCross(bool hideIt) {
  if (crossCor) StopRoutine(crossCor);
  crossCor = StartRoutine(Cross(hideIt));
}

// From no progress it takes maxresTime seconds. A partner who leaves with 3 of 5 left and returns
// 0.2 seconds later finds about 4 left, as the drain gave back 0.2 * 5.
Routine ResurrectionCoop::Fill() {
  while (currentTime > 0) {
    currentTime -= Component::time().deltaTime();
    co_await NextFrame();
  }
  // A bot runs on this client alone: it comes back here, with nothing sent.
  if (bot) {
    bot->Resurrection();
  } else {
    Ressurect();
  }
  // Sent on the circle's own view, so it must go out before the circle is removed.
  view->RPC(coop::call::kPlayResurrectionFx);
  RemoveForEveryone();
}

// Alpha changes by one per second, so a full fade takes a second; cross is tested on each pass
// because it may go away between frames.
Routine ResurrectionCoop::Cross(bool hideIt) {
  if (hideIt) {
    while (cross && cross->color.a > 0) {
      cross->color.a -= Component::time().deltaTime();
      co_await NextFrame();
    }
  } else {
    while (cross && cross->color.a < 1) {
      cross->color.a += Component::time().deltaTime();
      co_await NextFrame();
    }
  }
}

void ResurrectionCoop::SelfRes() {
  if (!OffersSelfRes() || SaveLoad::savesCollection.CountRes <= 0) return;
  // Stops Timer and Fill before anything is spent, so neither can go on to send its own outcome
  // for the same fall.
  StopAllRoutines();
  SaveLoad::DecreaseRes(1);
  view->RPC(coop::call::kPlayResurrectionFx);
  RemoveForEveryone();
  // Can follow the removal because the call travels on the tank's view, not the circle's.
  Ressurect();
}

void ResurrectionCoop::Ressurect() {
  if (tank && tank->view) tank->view->RPC(coop::call::kRessurection);
}

void ResurrectionCoop::PlayResurrectionFx() {
  // A copy whose countdown has already run out shows no effect.
  if (timeBeforeDeath <= 0 || !prefabRessurectionFx) return;
  const Transform& own = prefabRessurectionFx.root()->transform();
  const Vector3 here = transform().position();
  // Height and rotation come from the template's root, and only x and z from the circle.
  if (Object* fx = world().Spawn(prefabRessurectionFx, {here.x, own.position().y, here.z}, own.rotation())) {
    world().Destroy(*fx, kResurrectionFxSeconds);
  }
}

void ResurrectionCoop::RemoveForEveryone() {
  room::RoomService* service = room::RoomService::Of(world());
  if (service && view) return service->Destroy(*view);
  // Without a room service or a view, only this client's object is removed.
  world().Destroy(object());
}

// The reading order must match the sending order, timeBeforeDeath first.
void ResurrectionCoop::OnSerializeView(room::Stream& stream) {
  if (stream.isWriting()) {
    stream.Send(timeBeforeDeath);
    stream.Send(currentTime);
    return;
  }
  room::Argument death = 0.0f;
  room::Argument current = 0.0f;
  // Both values must arrive before either is stored, so an incomplete message leaves the two times
  // as they were.
  if (!stream.Receive(death) || !stream.Receive(current)) return;
  timeBeforeDeath = std::get<float>(death);
  currentTime = std::get<float>(current);
}

}  // namespace grombolt
