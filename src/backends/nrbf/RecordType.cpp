/*
 * Turns a stream's leading byte into a RecordType and a RecordType into text. The two directions
 * are independent: the first rejects bytes that name no record, while the second accepts even an
 * enum value cast from such a byte.
 */
#include "backends/nrbf/RecordType.h"

namespace grombolt::nrbf {

std::optional<RecordType> RecordTypeFromByte(std::uint8_t byte) {
  // Codes 0 to 17 have no gaps, so one upper bound covers them; 21 and 22 stand apart and are
  // tested by name. Byte 17 passes, while 18 to 20 and 23 upwards give nullopt. A new code outside
  // the first range needs its own test here.
  const bool known = byte <= static_cast<std::uint8_t>(RecordType::ArraySingleString) ||
                     byte == static_cast<std::uint8_t>(RecordType::MethodCall) ||
                     byte == static_cast<std::uint8_t>(RecordType::MethodReturn);
  if (!known) return std::nullopt;
  return static_cast<RecordType>(byte);
}

std::string NameOf(RecordType type) {
  switch (type) {
    case RecordType::SerializedStreamHeader: return "SerializedStreamHeader";
    case RecordType::ClassWithId: return "ClassWithId";
    case RecordType::SystemClassWithMembers: return "SystemClassWithMembers";
    case RecordType::ClassWithMembers: return "ClassWithMembers";
    case RecordType::SystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
    case RecordType::ClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
    case RecordType::BinaryObjectString: return "BinaryObjectString";
    case RecordType::BinaryArray: return "BinaryArray";
    case RecordType::MemberPrimitiveTyped: return "MemberPrimitiveTyped";
    case RecordType::MemberReference: return "MemberReference";
    case RecordType::ObjectNull: return "ObjectNull";
    case RecordType::MessageEnd: return "MessageEnd";
    case RecordType::BinaryLibrary: return "BinaryLibrary";
    case RecordType::ObjectNullMultiple256: return "ObjectNullMultiple256";
    case RecordType::ObjectNullMultiple: return "ObjectNullMultiple";
    case RecordType::ArraySinglePrimitive: return "ArraySinglePrimitive";
    case RecordType::ArraySingleObject: return "ArraySingleObject";
    case RecordType::ArraySingleString: return "ArraySingleString";
    case RecordType::MethodCall: return "MethodCall";
    case RecordType::MethodReturn: return "MethodReturn";
  }
  // Reached only by a value without an enumerator: 19 cast to RecordType gives "record type 19".
  return "record type " + std::to_string(static_cast<int>(type));
}

}  // namespace grombolt::nrbf
