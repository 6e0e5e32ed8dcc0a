/*
 * Maps C++ field types to content: the compiler picks a FieldCodec specialisation from the field's
 * type, and a type without one does not compile. Read fills the field or throws a FieldError.
 * Reading a reference checks its shape and leaves a callback with the ReadContext that writes to
 * the field later, so the field must stay at its address until then. Copying a reference looks for
 * its target in the CloneMap, which must already hold the copied objects and components. Lists
 * pass both operations on to their elements' codec.
 */
#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/CloneMap.h"
#include "engine/Component.h"
#include "engine/ContentError.h"
#include "engine/EnumNames.h"
#include "engine/LayerMask.h"
#include "engine/ProjectSettings.h"
#include "engine/ReadContext.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"

namespace grombolt {

using Json = nlohmann::json;

// What a value is, for error messages: scalars in full, lists and objects by kind only, as they
// may be nested too deep to print.
std::string JsonTypeName(const Json& value);
[[noreturn]] void ThrowExpected(const char* expected, const Json& got);
std::vector<float> ReadFloats(const Json& value, std::size_t minCount, std::size_t maxCount, const char* what);

// Checks for ComponentKind::Field: sizes, masses and radii must be greater than zero.
void MustBePositive(const float& value);
void MustBePositive(const Vector3& value);

// How one C++ type is read from content, copied between a template and its copy, and named in the
// schema. Copies are plain assignments except for references, which follow the copied tree.
template <class T, class = void>
struct FieldCodec;

// Base for codecs whose values are assigned as they stand. The unused map keeps the signature
// equal to that of references, so a list can call Copy the same way for its elements, whatever
// their type.
template <class T>
struct PlainCopy {
  static void Copy(const T& from, T& to, const CloneMap&) { to = from; }
};

template <>
struct FieldCodec<bool> : PlainCopy<bool> {
  static const char* TypeName() { return "bool"; }
  static void Read(const Json& j, bool& out, ReadContext&) {
    if (!j.is_boolean()) ThrowExpected("true or false", j);
    out = j.get<bool>();
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> : PlainCopy<T> {
  static const char* TypeName() { return "int"; }
  static void Read(const Json& j, T& out, ReadContext&) {
    if (!j.is_number_integer()) ThrowExpected("a whole number", j);
    auto value = j.get<long long>();
    // The upper limit is compared as unsigned because the maximum of a 64-bit unsigned type does
    // not fit in a long long; `value > 0` keeps a negative value from turning into a huge one
    // there. For a std::uint8_t, -1 fails the first test and 256 the second.
    if (value < static_cast<long long>(std::numeric_limits<T>::min()) ||
        (value > 0 && static_cast<unsigned long long>(value) > std::numeric_limits<T>::max())) {
      throw FieldError("the number " + j.dump() + " is out of range");
    }
    out = static_cast<T>(value);
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> : PlainCopy<T> {
  static const char* TypeName() { return "float"; }
  static void Read(const Json& j, T& out, ReadContext&) {
    // Whole numbers pass as well, so 2 is read as 2.0.
    if (!j.is_number()) ThrowExpected("a number", j);
    out = j.get<T>();
  }
};

template <>
struct FieldCodec<std::string> : PlainCopy<std::string> {
  static const char* TypeName() { return "string"; }
  static void Read(const Json& j, std::string& out, ReadContext&) {
    if (!j.is_string()) ThrowExpected("a string", j);
    out = j.get<std::string>();
  }
};

template <>
struct FieldCodec<Vector2> : PlainCopy<Vector2> {
  static const char* TypeName() { return "Vector2"; }
  static void Read(const Json& j, Vector2& out, ReadContext&) {
    auto v = ReadFloats(j, 2, 2, "[x, y]");
    out = {v[0], v[1]};
  }
};

template <>
struct FieldCodec<Vector3> : PlainCopy<Vector3> {
  static const char* TypeName() { return "Vector3"; }
  static void Read(const Json& j, Vector3& out, ReadContext&) {
    auto v = ReadFloats(j, 3, 3, "[x, y, z]");
    out = {v[0], v[1], v[2]};
  }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quaternion> : PlainCopy<Quaternion> {
  static const char* TypeName() { return "Euler angles"; }
  static void Read(const Json& j, Quaternion& out, ReadContext&) {
    auto v = ReadFloats(j, 3, 3, "Euler angles [x, y, z] in degrees");
    out = Quaternion::Euler(v[0], v[1], v[2]);
  }
};

template <>
struct FieldCodec<Color> : PlainCopy<Color> {
  static const char* TypeName() { return "Color"; }
  static void Read(const Json& j, Color& out, ReadContext&) {
    auto v = ReadFloats(j, 3, 4, "[r, g, b] or [r, g, b, a], each 0 to 1");
    // Alpha may be left out and is then opaque: [1, 0, 0] becomes {1, 0, 0, 1}.
    out = {v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0f};
  }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<NamedEnum<E>>> : PlainCopy<E> {
  static const char* TypeName() { return "name"; }
  static void Read(const Json& j, E& out, ReadContext&) {
    const auto& names = EnumNames<E>::names;
    if (j.is_string()) {
      for (std::size_t i = 0; i < names.size(); ++i) {
        if (j.get<std::string>() == names[i]) {
          // The position in the name list becomes the enum value, so the names must stand in the
          // order of the enumerators, and these must count up from 0. For LoadPriority, "Normal"
          // is at index 2, which is LoadPriority::Normal.
          out = static_cast<E>(i);
          return;
        }
      }
    }
    // Reached for a value that is no string and for an unknown name. Case counts: "low" for a
    // LoadPriority gives: expected one of Low, BelowNormal, Normal, High, got the text "low".
    std::string choices;
    for (const char* name : names) choices += std::string(choices.empty() ? "" : ", ") + name;
    throw FieldError("expected one of " + choices + ", got " + JsonTypeName(j));
  }
};

// A list of layer names, or the bits as a number.
template <>
struct FieldCodec<LayerMask> : PlainCopy<LayerMask> {
  static const char* TypeName() { return "layer mask"; }
  static void Read(const Json& j, LayerMask& out, ReadContext& context);
};

// {"template": "path"} for content/templates, {"resource": "path"} for content/resources, or null.
template <>
struct FieldCodec<Template> : PlainCopy<Template> {
  static const char* TypeName() { return "template"; }
  static void Read(const Json& j, Template& out, ReadContext& context);
};

std::string ReadObjectPath(const Json& j);
const Component* FindComponentOfKind(const Object& object, const std::string& kind);

// {"object": "Path/To/Object"} for an object, adding "component": "Kind" to pick one of its
// components; without it, the first component of the field's type. null leaves it empty.
template <class T>
struct FieldCodec<Ref<T>> {
  static const char* TypeName() { return "reference"; }
  static void Read(const Json& j, Ref<T>& out, ReadContext& context) {
    // Emptied first, so null needs no more work and a path leaves the field empty until its
    // callback runs.
    out.reset();
    if (j.is_null()) return;
    std::string path = ReadObjectPath(j);
    std::string kind = j.contains("component") ? j.at("component").get<std::string>() : std::string();
    // The callback holds `out` by reference, as it must fill the real field, but copies `kind` and
    // `path`, since these locals are gone once Read returns.
    context.ResolveLater(path, [&out, kind, path](Object& target) { out = Pick(target, kind, path); });
  }
  static void Copy(const Ref<T>& from, Ref<T>& to, const CloneMap& map) {
    // The original target is the default and stays whenever the map knows no copy of it.
    to = from;
    if constexpr (std::is_same_v<T, Object>) {
      if (Object* copy = map.FindObject(from.handle())) to = copy;
    } else if (Component* copy = map.FindComponent(from.handle())) {
      to = Ref<T>(dynamic_cast<T*>(copy), *copy);
    }
  }

 private:
  static Ref<T> Pick(Object& target, const std::string& kind, const std::string& path) {
    if constexpr (std::is_same_v<T, Object>) {
      return &target;
    } else {
      Component* chosen = nullptr;
      if (kind.empty()) {
        // T may be an interface that does not derive from Component; dynamic_cast can still cross
        // over to the component that implements it.
        chosen = dynamic_cast<Component*>(target.GetComponent<T>());
      } else {
        // FindComponentOfKind returns a pointer to const; the cast only undoes that, as `target`
        // itself is not const.
        chosen = const_cast<Component*>(FindComponentOfKind(target, kind));
      }
      // A null `chosen` stays null through the cast, so the one test below covers both a missing
      // component and one of the named kind that is not a T.
      T* typed = dynamic_cast<T*>(chosen);
      if (!typed) {
        std::string which = kind.empty() ? "component" : "component \"" + kind + "\"";
        throw FieldError("the object \"" + path + "\" has no " + which + " of the field's type");
      }
      return Ref<T>(typed, *chosen);
    }
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  // Returns a std::string, unlike the other codecs, because the name is put together: a list of
  // lists of int is "list of list of int".
  static std::string TypeName() { return std::string("list of ") + FieldCodec<T>::TypeName(); }
  static void Read(const Json& j, std::vector<T>& out, ReadContext& context) {
    if (!j.is_array()) ThrowExpected("a list", j);
    // Clearing before the resize makes every element start from its default value, with nothing
    // left of an earlier list.
    out.clear();
    // Sized first: deferred references hold on to the elements, which must not move afterwards.
    out.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      try {
        FieldCodec<T>::Read(j[i], out[i], context);
      } catch (const FieldError& e) {
        // Positions count from 0 and add up in nested lists: a bad item 1 inside item 2 reads
        // "item 2: item 1: ...".
        throw FieldError("item " + std::to_string(i) + ": " + e.what());
      }
    }
  }
  static void Copy(const std::vector<T>& from, std::vector<T>& to, const CloneMap& map) {
    to.resize(from.size());
    // Copied one by one, since assigning the whole vector would leave references inside it
    // pointing at the originals.
    for (std::size_t i = 0; i < from.size(); ++i) FieldCodec<T>::Copy(from[i], to[i], map);
  }
};

}  // namespace grombolt
