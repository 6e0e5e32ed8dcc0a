#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/room.h"
#include "platform/ui.h"

namespace grombolt {

class BotTank;
class Collider;
class HeroCoop;

// The resurrection circle a fallen co-op tank leaves where it fell. The partner standing in it long
// enough brings the tank back; when its countdown runs out first, a player's tank is lost and a
// bot stays down. The fallen player may also spend a stored resurrection. The client that owned
// the fallen tank owns the circle and makes every decision; the other one shows it from the stream.
class ResurrectionCoop : public Component, public room::StreamObserved {
 public:
  // Progress drains back this many times as fast as it was made.
  static constexpr float kDrainSpeed = 5;
  static constexpr float kResurrectionFxSeconds = 1;

  static void Describe(ComponentKind& kind);

  // The text of the countdown: `seconds` rounded to a whole number, halves to the even one.
  static std::string WholeSeconds(float seconds);
  // Puts a circle down for the room where a tank fell, as the fallen tank's owner does; nothing
  // without a room service or when the room cannot make it.
  static ResurrectionCoop* PutDown(World& world, Vector3 where);

  Ref<HeroCoop> tank;
  Ref<BotTank> bot;
  Ref<Image> image;
  Ref<TextMesh> textTimer;
  Ref<SpriteRenderer> cross;
  Template prefabRessurectionFx;
  float maxresTime = 5;
  float timeBeforeDeath = 15;
  Ref<Text> textCountRes;
  float currentTime = 0;
  RoutineHandle onStay;
  RoutineHandle time;
  RoutineHandle crossCor;
  Ref<room::NetworkView> view;

  void Start() override;
  void Frame() override;
  void TriggerBegin(Collider& other) override;
  void TriggerEnd(Collider& other) override;

  Routine Timer();
  Routine Fill();
  Routine Cross(bool hideIt);
  void SelfRes();
  void PlayResurrectionFx();

  void OnSerializeView(room::Stream& stream) override;

 private:
  bool IsMine() const { return view && view->IsMine(); }
  // Whether the stock and its control apply: the fallen player's own circle, on that player's client.
  bool OffersSelfRes() const { return IsMine() && !bot; }
  void ShowStock();
  void FadeCross(bool hideIt);
  // The progress is drawn on the screen's canvas: it is kept over the circle.
  void PlaceProgressOverCircle() const;
  void PressControlByKey() const;
  void RemoveForEveryone();
  void Ressurect();
};

}  // namespace grombolt
