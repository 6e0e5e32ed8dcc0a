/*
 * Ties a view to the RoomService of its world. Creation, destruction, remote calls and ownership
 * changes are passed to the service when there is one. Without one, calls run on the spot and the
 * owner is simply set, so callers need not tell the two cases apart.
 */
#include "engine/ContentError.h"
#include "engine/World.h"
#include "net/wire/RoomWire.h"
#include "platform/roomschema.h"
#include "platform/schema.h"

namespace grombolt::room {

void NetworkView::Describe(ComponentKind& kind) {
  kind.Field("authoredId", &NetworkView::authoredId,
             [](const int& id) {
               if (id < 0 || id >= static_cast<int>(wire::kFirstRuntimeSceneView)) {
                 throw FieldError("a view authored in a level has an id from 1 to 99 (0: one made at run time)");
               }
             })
      .Field("observed", &NetworkView::observed);
}

void NetworkView::Created() {
  if (RoomService* service = RoomService::Of(world())) service->ViewCreated(*this);
}

void NetworkView::Destroyed() {
  if (RoomService* service = RoomService::Of(world())) service->ViewDestroyed(*this);
}

bool NetworkView::IsMine() const {
  const RoomService* service = RoomService::Of(world());
  // Outside a room every view counts as the local player's, whatever owner_ holds.
  return !service || !service->inRoom() || owner_ == service->localPlayerNumber();
}

void NetworkView::RPC(std::string_view method, const Arguments& arguments) {
  if (RoomService* service = RoomService::Of(world())) {
    service->SendRPC(*this, method, arguments);
  } else {
    // Runs before RPC returns; the result is dropped, as a failed dispatch has already been
    // logged.
    InvokeRemote(*this, method, arguments, "this client");
  }
}

void NetworkView::TransferOwnership(int playerNumber) {
  if (RoomService* service = RoomService::Of(world())) {
    service->TransferOwnership(*this, playerNumber);
  } else {
    owner_ = playerNumber;
  }
}

void NetworkView::RequestOwnership() {
  const RoomService* service = RoomService::Of(world());
  TransferOwnership(service ? service->localPlayerNumber() : 0);
}

}  // namespace grombolt::room
