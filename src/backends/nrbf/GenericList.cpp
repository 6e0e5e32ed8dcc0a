/*
 * Builds and reads the object form of a generic list: a backing array in _items that may be longer
 * than the list, the count in use in _size, and _version. MakeList pads the array to a grown
 * capacity, and ListItems cuts it back to _size.
 */
#include <algorithm>
#include <bit>
#include <limits>

#include "platform/nrbf.h"

namespace grombolt::nrbf {

namespace {

constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";

// The capacity the runtime's list reaches after one Add per item: the first Add allocates four
// slots, and each Add into a full list doubles them.
std::size_t CapacityAfterAdds(std::size_t count) {
  // Counts 1 to 4 give 4, 5 gives 8 and 9 gives 16; an empty list keeps a zero-length array.
  return count == 0 ? 0 : std::max<std::size_t>(4, std::bit_ceil(count));
}

}  // namespace

std::string ListClassName(const ClassType& item) {
  return std::string(kListPrefix) + item.name + ", " + item.library + "]]";
}

std::shared_ptr<ClassObject> MakeList(const ClassType& item, std::vector<Value> items,
                                      std::optional<std::int32_t> version) {
  if (items.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw std::length_error("a list holds at most 2^31 - 1 items");
  }
  // Taken before the resize, which pads items with empty Values that _size must not count.
  const auto size = static_cast<std::int32_t>(items.size());
  items.resize(CapacityAfterAdds(items.size()));
  auto list = MakeObject(ListClassName(item), "");
  list->Add("_items", MemberType::Class(item.name + "[]", item.library),
            MakeArray(MemberType::Class(item.name, item.library), std::move(items)))
      .Add("_size", size)
      .Add("_version", version.value_or(size));
  return list;
}

std::span<const Value> ListItems(const Value& list) {
  const ClassObject& object = list.AsObject();
  if (!object.name().starts_with(kListPrefix)) {
    throw SchemaError("expected a generic list, found instance of " + object.name());
  }
  const std::vector<Value>& items = object.GetArray("_items").elements;
  const std::int32_t size = object.Get<std::int32_t>("_size");
  if (size < 0 || static_cast<std::size_t>(size) > items.size()) {
    throw SchemaError(object.name() + "._size: " + std::to_string(size) + " is outside _items of length " +
                      std::to_string(items.size()));
  }
  // The span views the list's own array, so it is valid only while that array lives unchanged.
  return std::span<const Value>(items).first(static_cast<std::size_t>(size));
}

}  // namespace grombolt::nrbf
