/*
 * Hands out the world's room service, adding one when none is found, and ties a callbacks
 * registration to a Listening handle. Listen registers and returns the handle, and Reset undoes
 * that registration; a move empties the source so that the removal happens once.
 */
#include <utility>

#include "engine/World.h"
#include "net/RoomClientService.h"

namespace grombolt::room {

RoomService& RoomService::Install(World& world) {
  if (RoomService* installed = Of(world)) return *installed;
  return world.AddSystem(std::make_unique<net::RoomClientService>(world, net::RoomServiceSettings{}));
}

RoomService* RoomService::Of(const World& world) { return world.FindSystem<RoomService>(); }

RoomService::Listening::Listening(Listening&& other) noexcept
    : service_(std::exchange(other.service_, nullptr)), callbacks_(std::exchange(other.callbacks_, nullptr)) {}

RoomService::Listening& RoomService::Listening::operator=(Listening&& other) noexcept {
  if (this != &other) {
    // Ends this handle's own registration first, as overwriting the pointers would leave nothing
    // able to remove it.
    Reset();
    service_ = std::exchange(other.service_, nullptr);
    callbacks_ = std::exchange(other.callbacks_, nullptr);
  }
  return *this;
}

void RoomService::Listening::Reset() {
  if (service_ && callbacks_) service_->RemoveCallbacks(*callbacks_);
  service_ = nullptr;
  callbacks_ = nullptr;
}

RoomService::Listening RoomService::Listen(RoomCallbacks& callbacks) {
  AddCallbacks(callbacks);
  return Listening(this, &callbacks);
}

}  // namespace grombolt::room
