/*
 * Keeps the table of remotely callable methods and runs calls against it. AddRemoteMethod files an
 * invoker under its component kind and name; InvokeRemote goes through Dispatch, which looks up
 * each component of the view's object until one has the method. The table has no lock, so adding
 * and dispatching must not overlap on different threads.
 */
#include "net/RemoteMethods.h"

#include "engine/ComponentKind.h"
#include "engine/Log.h"

namespace grombolt {

void room::AddRemoteMethod(const ComponentKind& kind, std::string name, RemoteInvoker invoke) {
  net::RemoteMethods::Add(kind.type(), std::move(name), std::move(invoke));
}

bool room::InvokeRemote(NetworkView& view, std::string_view method, const Arguments& arguments, std::string_view sender) {
  return net::RemoteMethods::Dispatch(view, method, arguments, sender);
}

namespace net {

std::map<std::type_index, std::map<std::string, room::RemoteInvoker, std::less<>>>& RemoteMethods::Table() {
  static std::map<std::type_index, std::map<std::string, room::RemoteInvoker, std::less<>>> table;
  return table;
}

void RemoteMethods::Add(std::type_index kind, std::string name, room::RemoteInvoker invoke) {
  // Describing a kind again overwrites its entries, so further worlds add no duplicates.
  Table()[kind][std::move(name)] = std::move(invoke);
}

const room::RemoteInvoker* RemoteMethods::Find(const Component& component, std::string_view method) {
  // The match is on the component's exact run-time type: a method filed under a base class is not
  // found for a derived one.
  const auto kind = Table().find(std::type_index(typeid(component)));
  if (kind == Table().end()) return nullptr;
  const auto found = kind->second.find(method);
  return found == kind->second.end() ? nullptr : &found->second;
}

bool RemoteMethods::Dispatch(room::NetworkView& view, std::string_view method, const room::Arguments& arguments,
                             std::string_view sender) {
  const std::string call = "Remote call \"" + std::string(method) + "\" from " + std::string(sender) + " to view " +
                           std::to_string(view.viewId()) + " (" + view.object().path() + ")";
  for (const auto& component : view.object().components()) {
    const room::RemoteInvoker* invoke = Find(*component, method);
    if (!invoke) continue;
    // The first component with the method settles the call: if the arguments do not fit, later
    // components are not tried.
    if ((*invoke)(*component, arguments)) return true;
    Log::Warning(call + " dropped: its " + std::to_string(arguments.size()) +
                 " arguments do not fit the method's parameters");
    return false;
  }
  Log::Warning(call + " dropped: no component of the object marks it as remotely callable");
  return false;
}

}  // namespace net
}  // namespace grombolt
