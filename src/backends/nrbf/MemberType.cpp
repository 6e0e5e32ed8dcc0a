/*
 * Builds the type descriptions of members and array elements, decides which values such a slot may
 * hold, and names types for error messages. binaryType selects which other fields count: the
 * primitive code for primitives and primitive arrays, the class name for system classes, and the
 * class name with its library for other classes. Unused fields get filler values.
 */
#include "platform/nrbf.h"

namespace grombolt::nrbf {

MemberType MemberType::Of(PrimitiveType type) {
  return {BinaryType::Primitive, type, {}, {}};
}
// Boolean here only fills the primitive field; it says nothing about the type.
MemberType MemberType::String() { return {BinaryType::String, PrimitiveType::Boolean, {}, {}}; }
MemberType MemberType::Object() { return {BinaryType::Object, PrimitiveType::Boolean, {}, {}}; }
MemberType MemberType::SystemClass(std::string className) {
  return {BinaryType::SystemClass, PrimitiveType::Boolean, std::move(className), {}};
}
MemberType MemberType::Class(std::string className, std::string library) {
  return {BinaryType::Class, PrimitiveType::Boolean, std::move(className), std::move(library)};
}
MemberType MemberType::ObjectArray() {
  return {BinaryType::ObjectArray, PrimitiveType::Boolean, {}, {}};
}
MemberType MemberType::StringArray() {
  return {BinaryType::StringArray, PrimitiveType::Boolean, {}, {}};
}
MemberType MemberType::PrimitiveArray(PrimitiveType type) {
  return {BinaryType::PrimitiveArray, type, {}, {}};
}

// Class-typed slots take any value: the runtime lets a member of a base or interface type hold
// whatever derives from it, and only the value's own record says what it is.
bool MemberType::Accepts(const Value& value) const {
  switch (binaryType) {
    // The primitive must be of exactly the slot's own type, so an int32 slot refuses an int64.
    case BinaryType::Primitive: return value.IsPrimitive() && TypeOf(value.AsPrimitive()) == primitive;
    case BinaryType::String: return value.IsNull() || value.IsString();
    case BinaryType::ObjectArray:
    case BinaryType::StringArray:
    // Only being an array is checked here, whatever the element type.
    case BinaryType::PrimitiveArray: return value.IsNull() || value.IsArray();
    case BinaryType::Object:
    case BinaryType::SystemClass:
    case BinaryType::Class: return true;
  }
  // Reached only when binaryType holds a value outside the enumerators.
  return false;
}

std::string MemberType::Describe() const {
  switch (binaryType) {
    case BinaryType::Primitive: return std::string(NameOf(primitive));
    case BinaryType::String: return "string";
    case BinaryType::Object: return "object";
    case BinaryType::SystemClass: return "system class " + className;
    case BinaryType::Class: return "class " + className;
    case BinaryType::ObjectArray: return "object[]";
    case BinaryType::StringArray: return "string[]";
    case BinaryType::PrimitiveArray: return std::string(NameOf(primitive)) + "[]";
  }
  return "unknown type";
}

}  // namespace grombolt::nrbf
