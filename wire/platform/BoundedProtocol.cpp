/*
 * Screens the type codes, lengths and element counts of an incoming binary Thrift message before a
 * caller can act on them. readMessageBegin opens a fresh memory account for each message; from
 * then on container headers are charged through declare and longer strings through spend, both
 * into the one total declaredBytes. Until readMessageBegin has run, the widest values, set by the
 * constructor, apply. How much of the message is left is known only to the transport, so it must
 * count the bytes it hands out, as MessageBuffer does for a message held whole in memory.
 */
#include "wire/platform/BoundedProtocol.h"

#include "wire/platform/Oskel_types.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <thrift/protocol/TProtocolException.h>
#include <thrift/transport/TTransportException.h>

namespace ZeltoExternals::Oskel {
namespace {

using apache::thrift::protocol::TProtocolException;
using apache::thrift::transport::TTransportException;
namespace P = apache::thrift::protocol;

// The largest struct that is a container element: of a call (a request) and of a reply.
constexpr uint64_t kCallStructBytes = sizeof(AnalyticsEvent);
// A larger struct that becomes a container element must be added here or to kCallStructBytes, or
// its elements are charged too little.
constexpr uint64_t kReplyStructBytes = std::max(sizeof(AdvertisementConfig), sizeof(MLConfig));
constexpr uint64_t kContainerBytes = sizeof(std::map<std::string, std::string>);
constexpr uint64_t kNodeBytes = 32;    // a map or set node's links and colour
constexpr uint32_t kShortString = 15;  // held inside the string object

// Fewest bytes a value of the type takes on the wire.
uint64_t wireBytes(P::TType t) {
    switch (t) {
        case P::T_BOOL:
        case P::T_BYTE: return 1;
        case P::T_I16: return 2;
        case P::T_I32: return 4;
        case P::T_I64:
        case P::T_DOUBLE: return 8;
        case P::T_STRING: return 4;  // its length
        case P::T_STRUCT: return 1;  // its stop byte
        case P::T_MAP: return 6;     // two type codes and the count
        // Lists and sets are meant here, which holds only because typeCode has refused unknown
        // codes before this is called.
        default: return 5;           // list, set: a type code and the count
    }
}

}  // namespace

// Most bytes a value of the type takes in memory once read.
uint64_t BoundedProtocol::memoryBytes(P::TType t) const {
    switch (t) {
        case P::T_BOOL:
        case P::T_BYTE: return 1;
        case P::T_I16: return 2;
        case P::T_I32: return 4;
        case P::T_I64:
        case P::T_DOUBLE: return 8;
        case P::T_STRING: return sizeof(std::string);
        // Depends on the direction of the message, so readMessageBegin must have set structBytes
        // before any container is read.
        case P::T_STRUCT: return structBytes;
        default: return kContainerBytes;
    }
}

// Starts with the full budget and the larger of the two struct sizes, so a struct read without a
// message header is still bounded.
BoundedProtocol::BoundedProtocol(std::shared_ptr<apache::thrift::transport::TTransport> transport, WireLimits l)
    : TVirtualProtocol(std::move(transport)), limits(l), budget(l.maxDecodedBytes),
      structBytes(std::max(kCallStructBytes, kReplyStructBytes)) {
    setStrict(true, true);
    // The setters take signed 32-bit values; a larger limit would turn negative in the cast, so it
    // is cut to INT32_MAX first.
    setStringSizeLimit(static_cast<int32_t>(std::min<uint32_t>(limits.maxStringBytes, INT32_MAX)));
    setContainerSizeLimit(static_cast<int32_t>(std::min<uint32_t>(limits.maxElements, INT32_MAX)));
}

BoundedProtocol::TType BoundedProtocol::typeCode(int8_t code, bool stopAllowed) const {
    switch (code) {
        case P::T_STOP:
            // A stop code is valid only where a field header is expected; as an element, key or
            // value type it leaves the switch and is refused below.
            if (!stopAllowed) break;
            [[fallthrough]];
        case P::T_BOOL:
        case P::T_BYTE:
        case P::T_DOUBLE:
        case P::T_I16:
        case P::T_I32:
        case P::T_I64:
        case P::T_STRING:
        case P::T_STRUCT:
        case P::T_MAP:
        case P::T_SET:
        case P::T_LIST: return static_cast<TType>(code);
        default: break;
    }
    throw TProtocolException(TProtocolException::INVALID_DATA,
                             "unknown type code " + std::to_string(static_cast<int>(code)));
}

// Checks run from cheapest to last: the count, then the bytes left, then the memory account. For
// example, a list of 10000 i64 passes the default count limit, needs 80000 bytes still unread in
// the message, and then adds 80000 to the account.
void BoundedProtocol::declare(uint32_t count, uint64_t wireEach, uint64_t memoryEach) {
    if (count > limits.maxElements)
        throw TProtocolException(TProtocolException::SIZE_LIMIT, "a container of " + std::to_string(count) +
                                                                     " elements (at most " +
                                                                     std::to_string(limits.maxElements) + ")");
    try {
        // Must come before the caller gets the count, since a reader typically sizes its container
        // from it; a short message could otherwise claim a long list.
        getTransport()->checkReadBytesAvailable(static_cast<long>(count * wireEach));
    } catch (const TTransportException&) {
        throw TProtocolException(TProtocolException::SIZE_LIMIT,
                                 "a container of " + std::to_string(count) + " elements longer than its message");
    }
    spend(count * memoryEach);
}

void BoundedProtocol::spend(uint64_t bytes) {
    // Added before the comparison, so a total equal to the budget passes, and after a refusal the
    // account stays over budget until the next message begins.
    declaredBytes += bytes;
    if (declaredBytes > budget)
        throw TProtocolException(TProtocolException::SIZE_LIMIT, "a message that would take over " +
                                                                     std::to_string(budget) +
                                                                     " bytes of memory once read");
}

uint32_t BoundedProtocol::readMessageBegin(std::string& name, TMessageType& type, int32_t& seqid) {
    // Without this reset, a protocol object reading several messages would charge the later ones
    // for the earlier.
    declaredBytes = 0;
    budget = limits.maxDecodedBytes;
    // With the default limits a 1000-byte message gets the floor of 65536 bytes rather than 8000,
    // a 1 MiB message gets 8 MiB, and one of 16 MiB is held to the 32 MiB maximum instead of 128.
    if (auto* sized = dynamic_cast<SizedMessage*>(getTransport().get()); sized && limits.maxDecodedPerMessageByte > 0)
        budget =
            std::min<uint64_t>(budget, std::max<uint64_t>(DecodedFloorBytes, uint64_t{limits.maxDecodedPerMessageByte} *
                                                                                 sized->MessageBytes()));
    int32_t header = 0;
    uint32_t n = TBinaryProtocol::readI32(header);
    // A strict header has its top bit set and so reads as negative; a value of zero or more would
    // be the name length of the old headerless form.
    if (header >= 0 || (header & static_cast<int32_t>(VERSION_MASK)) != static_cast<int32_t>(VERSION_1))
        throw TProtocolException(TProtocolException::BAD_VERSION, "not a strict binary message header");
    int code = header & 0xff;
    if (code < P::T_CALL || code > P::T_ONEWAY)
        throw TProtocolException(TProtocolException::INVALID_DATA, "unknown message type " + std::to_string(code));
    type = static_cast<TMessageType>(code);
    // Has to be settled before the message body is read, as memoryBytes uses it for struct
    // elements.
    structBytes = type == P::T_CALL || type == P::T_ONEWAY ? kCallStructBytes : kReplyStructBytes;
    n += readString(name);
    n += TBinaryProtocol::readI32(seqid);
    return n;
}

uint32_t BoundedProtocol::readFieldBegin(std::string&, TType& type, int16_t& id) {
    int8_t code = 0;
    uint32_t n = TBinaryProtocol::readByte(code);
    type = typeCode(code, true);
    // A stop byte ends the struct and has no field id after it, so reading on would consume bytes
    // of whatever follows.
    if (type == P::T_STOP) {
        id = 0;
        return n;
    }
    return n + TBinaryProtocol::readI16(id);
}

uint32_t BoundedProtocol::readMapBegin(TType& keyType, TType& valueType, uint32_t& size) {
    int8_t k = 0, v = 0;
    int32_t count = 0;
    uint32_t n = TBinaryProtocol::readByte(k);
    n += TBinaryProtocol::readByte(v);
    n += TBinaryProtocol::readI32(count);
    keyType = typeCode(k, false);
    valueType = typeCode(v, false);
    if (count < 0) throw TProtocolException(TProtocolException::NEGATIVE_SIZE);
    size = static_cast<uint32_t>(count);
    // With 32-byte string objects, a map of string to string is charged 96 bytes an entry (32 + 32
    // + 32 for the node), and each entry needs at least 8 bytes on the wire. The characters of
    // longer strings are charged later, as readString meets them.
    declare(size, wireBytes(keyType) + wireBytes(valueType),
            memoryBytes(keyType) + memoryBytes(valueType) + kNodeBytes);
    return n;
}

// Lists and sets look the same on the wire; only the memory charge differs, since a set allocates
// a node for each element and a list does not.
uint32_t BoundedProtocol::readSequenceBegin(TType& elemType, uint32_t& size, uint64_t nodeBytes) {
    int8_t e = 0;
    int32_t count = 0;
    uint32_t n = TBinaryProtocol::readByte(e);
    n += TBinaryProtocol::readI32(count);
    elemType = typeCode(e, false);
    if (count < 0) throw TProtocolException(TProtocolException::NEGATIVE_SIZE);
    size = static_cast<uint32_t>(count);
    declare(size, wireBytes(elemType), memoryBytes(elemType) + nodeBytes);
    return n;
}

uint32_t BoundedProtocol::readListBegin(TType& elemType, uint32_t& size) {
    return readSequenceBegin(elemType, size, 0);
}

uint32_t BoundedProtocol::readSetBegin(TType& elemType, uint32_t& size) {
    return readSequenceBegin(elemType, size, kNodeBytes);
}

uint32_t BoundedProtocol::readString(std::string& str) {
    int32_t size = 0;
    uint32_t n = TBinaryProtocol::readI32(size);
    if (size < 0) throw TProtocolException(TProtocolException::NEGATIVE_SIZE);
    if (static_cast<uint32_t>(size) > limits.maxStringBytes) throw TProtocolException(TProtocolException::SIZE_LIMIT);
    // Checked before readStringBody makes room for the text. Unlike in declare, the transport's
    // exception passes through unchanged.
    getTransport()->checkReadBytesAvailable(size);
    // The string object itself is already counted by its container or struct, so only text outside
    // it is charged, with one byte for the terminator: 15 characters cost nothing here, 16 cost
    // 17.
    if (static_cast<uint32_t>(size) > kShortString) spend(static_cast<uint64_t>(size) + 1);
    return n + readStringBody(str, size);
}

uint32_t BoundedProtocol::readBinary(std::string& str) { return readString(str); }

// The message's length becomes the transport's maximum message size, which is what the
// remaining-bytes checks count down from. It is clamped to the int range that TConfiguration
// takes.
MessageBuffer::MessageBuffer(std::string_view message)
    : TVirtualTransport(std::make_shared<apache::thrift::TConfiguration>(
          static_cast<int>(std::clamp<size_t>(message.size(), 1, INT32_MAX)))),
      text(message) {}

uint32_t MessageBuffer::read(uint8_t* buf, uint32_t len) {
    // A zero-length read succeeds even at the end of the message, where any other read throws.
    if (len == 0) return 0;
    uint32_t n = static_cast<uint32_t>(std::min<size_t>(len, text.size() - at));
    if (n == 0) throw TTransportException(TTransportException::END_OF_FILE, "the message ends here");
    std::memcpy(buf, text.data() + at, n);
    at += n;
    // Lowers the remaining size that checkReadBytesAvailable compares with; without it, a count
    // near the end would be measured against the whole message.
    countConsumedMessageBytes(n);
    return n;
}

void MessageBuffer::write(const uint8_t*, uint32_t) {
    throw TTransportException(TTransportException::NOT_OPEN, "a read-only message");
}

}  // namespace ZeltoExternals::Oskel
