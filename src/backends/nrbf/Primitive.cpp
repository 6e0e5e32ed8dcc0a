/*
 * Maps a primitive value to its type code and a type code to its name.
 */
#include "platform/nrbf.h"

namespace grombolt::nrbf {

PrimitiveType TypeOf(const Primitive& primitive) {
  // The table is indexed by the variant's alternative number, so its order must follow the order
  // of the alternatives in Primitive.
  return detail::kPrimitiveTypeByIndex[primitive.index()];
}

std::string_view NameOf(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean: return "bool";
    case PrimitiveType::Byte: return "byte";
    case PrimitiveType::Char: return "char";
    case PrimitiveType::Decimal: return "decimal";
    case PrimitiveType::Double: return "double";
    case PrimitiveType::Int16: return "int16";
    case PrimitiveType::Int32: return "int32";
    case PrimitiveType::Int64: return "int64";
    case PrimitiveType::SByte: return "sbyte";
    case PrimitiveType::Single: return "single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "uint16";
    case PrimitiveType::UInt32: return "uint32";
    case PrimitiveType::UInt64: return "uint64";
  }
  // Reached for codes without an enumerator, such as one cast from a raw byte.
  return "unknown primitive";
}

}  // namespace grombolt::nrbf
