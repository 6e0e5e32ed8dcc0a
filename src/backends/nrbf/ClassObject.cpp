/*
 * Builds class instances member by member and looks members up by name with a type check. The Add
 * methods append in call order and return the object for chaining; the typed getters go through
 * Get and Find and throw a SchemaError for a missing member or a value of another kind. Returned
 * references point into the object, so they hold only until its members change.
 */
#include "platform/nrbf.h"

namespace grombolt::nrbf {

ClassObject::ClassObject(std::string name, std::string library)
    : name_(std::move(name)), library_(std::move(library)) {}

ClassObject& ClassObject::Add(std::string memberName, MemberType type, Value value) {
  members_.push_back({std::move(memberName), std::move(type), std::move(value)});
  return *this;
}

ClassObject& ClassObject::AddString(std::string memberName, std::string text) {
  return Add(std::move(memberName), MemberType::String(), Value::String(std::move(text)));
}

ClassObject& ClassObject::AddObject(std::string memberName, std::shared_ptr<ClassObject> object) {
  // The member's type comes from the object itself, so a null can't be added this way. Add is told
  // the type and does not check the value against it.
  if (!object) throw std::invalid_argument("AddObject(" + memberName + "): no object to take the type from");
  // The type has to be worked out before object is moved into the Value below.
  MemberType type = object->IsSystemClass() ? MemberType::SystemClass(object->name())
                                            : MemberType::Class(object->name(), object->library());
  return Add(std::move(memberName), std::move(type), Value(std::move(object)));
}

const Member* ClassObject::Find(std::string_view memberName) const {
  // A linear search in insertion order, so with duplicate names the first one added wins.
  for (const Member& member : members_) {
    if (member.name == memberName) return &member;
  }
  return nullptr;
}

const Value& ClassObject::Get(std::string_view memberName) const {
  const Member* member = Find(memberName);
  if (member == nullptr) throw SchemaError(name_ + " has no member " + std::string(memberName));
  return member->value;
}

const std::string& ClassObject::GetString(std::string_view memberName) const {
  const Value& value = Get(memberName);
  if (!value.IsString()) ThrowMismatch(memberName, "string", value);
  return value.AsString();
}

const ClassObject& ClassObject::GetObject(std::string_view memberName) const {
  const Value& value = Get(memberName);
  if (!value.IsObject()) ThrowMismatch(memberName, "a class instance", value);
  return value.AsObject();
}

const ArrayObject& ClassObject::GetArray(std::string_view memberName) const {
  const Value& value = Get(memberName);
  if (!value.IsArray()) ThrowMismatch(memberName, "array", value);
  return value.AsArray();
}

void ClassObject::ThrowMismatch(std::string_view memberName, std::string_view expected,
                                const Value& found) const {
  throw SchemaError(name_ + "." + std::string(memberName) + ": expected " + std::string(expected) +
                    ", found " + found.Describe());
}

}  // namespace grombolt::nrbf
