#pragma once

#include <type_traits>

namespace grombolt {

// Names of an enumeration's values in order, for content that spells them out:
//   template <> struct EnumNames<Mode> { static constexpr std::array names{"Off", "On"}; };
// Kept apart from the field codecs so that a component's header can name its enumerations
// without the JSON library.
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::names; };

}  // namespace grombolt
