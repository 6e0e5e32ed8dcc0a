#pragma once

#include <map>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/roomschema.h"

namespace grombolt::net {

// The methods that component kinds marked as remotely callable, by kind and name. Kinds are
// described once per world on the main thread; every world describes them alike, so one table
// serves them all.
class RemoteMethods {
 public:
  static void Add(std::type_index kind, std::string name, room::RemoteInvoker invoke);
  // Runs `method` on the first component of the view's object that marks it. False, after logging
  // the call with `sender`, when none does or the arguments do not fit.
  static bool Dispatch(room::NetworkView& view, std::string_view method, const room::Arguments& arguments,
                       std::string_view sender);

 private:
  static const room::RemoteInvoker* Find(const Component& component, std::string_view method);
  static std::map<std::type_index, std::map<std::string, room::RemoteInvoker, std::less<>>>& Table();
};

}  // namespace grombolt::net
