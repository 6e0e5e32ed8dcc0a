/*
 * Implements a variant-like value that is null, a primitive, or a shared pointer to a string,
 * class instance or array. The accessors test the kind first and throw SchemaError on a mismatch,
 * with Describe supplying the found half of the message. Copies of a Value share the node they
 * point to, which is what makes Identity usable as a key.
 */
#include "platform/nrbf.h"

namespace grombolt::nrbf {

Value::Value(Primitive primitive) : data_(std::move(primitive)) {}

Value::Value(std::shared_ptr<ClassObject> object) {
  // A null pointer leaves data_ in its default state, so kind() reports Null and never an Object
  // without an object behind it.
  if (object) data_ = std::move(object);
}

Value::Value(std::shared_ptr<ArrayObject> array) {
  if (array) data_ = std::move(array);
}

Value Value::String(std::string text) {
  Value value;
  value.data_ = std::make_shared<const std::string>(std::move(text));
  return value;
}

Value::Kind Value::kind() const {
  // The numbers are positions in the variant behind data_, so reordering its alternatives means
  // changing these cases too.
  switch (data_.index()) {
    case 1: return Kind::PrimitiveValue;
    case 2: return Kind::String;
    case 3: return Kind::Object;
    case 4: return Kind::Array;
    default: return Kind::Null;
  }
}

const Primitive& Value::AsPrimitive() const {
  if (!IsPrimitive()) ThrowMismatch("a primitive");
  return std::get<Primitive>(data_);
}

const std::string& Value::AsString() const {
  if (!IsString()) ThrowMismatch("string");
  return *std::get<std::shared_ptr<const std::string>>(data_);
}

const ClassObject& Value::AsObject() const {
  if (!IsObject()) ThrowMismatch("a class instance");
  return *std::get<std::shared_ptr<ClassObject>>(data_);
}

// The reference leads to the shared node, so a change made through it shows in every Value that
// holds the same object.
ClassObject& Value::AsObject() {
  if (!IsObject()) ThrowMismatch("a class instance");
  return *std::get<std::shared_ptr<ClassObject>>(data_);
}

const ClassObject& Value::AsObject(std::string_view className) const {
  const ClassObject& object = AsObject();
  if (object.name() != className) ThrowMismatch("instance of " + std::string(className));
  return object;
}

const ArrayObject& Value::AsArray() const {
  if (!IsArray()) ThrowMismatch("array");
  return *std::get<std::shared_ptr<ArrayObject>>(data_);
}

ArrayObject& Value::AsArray() {
  if (!IsArray()) ThrowMismatch("array");
  return *std::get<std::shared_ptr<ArrayObject>>(data_);
}

// The node's address tells shared nodes from equal ones: two strings built separately from "a"
// differ, copies of one Value match. Null and primitives have no node and all give nullptr.
const void* Value::Identity() const {
  switch (kind()) {
    case Kind::String: return std::get<std::shared_ptr<const std::string>>(data_).get();
    case Kind::Object: return std::get<std::shared_ptr<ClassObject>>(data_).get();
    case Kind::Array: return std::get<std::shared_ptr<ArrayObject>>(data_).get();
    case Kind::Null:
    case Kind::PrimitiveValue: break;
  }
  return nullptr;
}

std::string Value::Describe() const {
  switch (kind()) {
    case Kind::Null: return "null";
    case Kind::PrimitiveValue: return std::string(NameOf(TypeOf(std::get<Primitive>(data_))));
    case Kind::String: return "string";
    case Kind::Object: return "instance of " + std::get<std::shared_ptr<ClassObject>>(data_)->name();
    case Kind::Array: return "array";
  }
  return "unknown value";
}

void Value::ThrowMismatch(std::string_view expected) const {
  throw SchemaError("expected " + std::string(expected) + ", found " + Describe());
}

}  // namespace grombolt::nrbf
