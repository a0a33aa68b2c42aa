#pragma once
// The binary protocol of the platform wire format, read so that a peer cannot make the reader
// spend more than a bounded amount of memory:
// - every declared list, set and map holds at most WireLimits::maxElements elements, and no more
//   than the rest of the message can hold at the smallest size of its element type (a struct
//   takes at least its stop byte);
// - what one message would take in memory once read (each declared container element at the
//   in-memory size of the largest value of its type in this direction of the wire format, and the
//   bytes of every string) is summed over the message and stays within WireLimits::maxDecodedBytes
//   and, when the transport knows the message's size (SizedMessage), within
//   WireLimits::maxDecodedPerMessageByte times that size (at least DecodedFloorBytes);
// - a string is at most WireLimits::maxStringBytes and no longer than the rest of the message;
// - a type code outside the protocol's types ends the read with an error before it is used.
// Every refusal is a TProtocolException (a TTransportException when the message ends early).
// "The rest of the message" is what the transport says it still holds: the transport counts
// consumed bytes against the message size (MessageBuffer, the platform client's transports).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/protocol/TVirtualProtocol.h>
#include <thrift/transport/TVirtualTransport.h>

namespace ZeltoExternals::Oskel {

struct WireLimits {
    uint32_t maxElements = 10000;                 // elements of one declared list, set or map
    uint32_t maxStringBytes = 4 * 1024 * 1024;    // one string
    size_t maxDecodedBytes = 32 * 1024 * 1024;    // what one message may take in memory once read
    uint32_t maxDecodedPerMessageByte = 8;        // ... per byte of the message (0: no such bound)
    uint32_t maxMessageBytes = 16 * 1024 * 1024;  // the largest reply the platform client reads
};

// A transport that knows the size of the message it holds.
class SizedMessage {
public:
    virtual ~SizedMessage() = default;
    virtual size_t MessageBytes() const = 0;
};

class BoundedProtocol
    : public apache::thrift::protocol::TVirtualProtocol<BoundedProtocol, apache::thrift::protocol::TBinaryProtocol> {
public:
    using TType = apache::thrift::protocol::TType;
    using TMessageType = apache::thrift::protocol::TMessageType;
    using TBinaryProtocol = apache::thrift::protocol::TBinaryProtocol;

    explicit BoundedProtocol(std::shared_ptr<apache::thrift::transport::TTransport> transport, WireLimits limits = {});

    static constexpr size_t DecodedFloorBytes = 64 * 1024;

    // Strict message headers only; starts the memory account of a new message.
    uint32_t readMessageBegin(std::string& name, TMessageType& type, int32_t& seqid);
    uint32_t readFieldBegin(std::string& name, TType& type, int16_t& id);
    uint32_t readMapBegin(TType& keyType, TType& valueType, uint32_t& size);
    uint32_t readListBegin(TType& elemType, uint32_t& size);
    uint32_t readSetBegin(TType& elemType, uint32_t& size);
    uint32_t readString(std::string& str);
    uint32_t readBinary(std::string& str);

    const WireLimits& Limits() const { return limits; }
    // What reading the current message may take in memory, and what its reading has declared so far.
    size_t DecodedBudget() const { return budget; }
    uint64_t DeclaredBytes() const { return declaredBytes; }

private:
    TType typeCode(int8_t code, bool stopAllowed) const;
    uint64_t memoryBytes(TType t) const;
    uint32_t readSequenceBegin(TType& elemType, uint32_t& size, uint64_t nodeBytes);  // a list or a set
    void declare(uint32_t count, uint64_t wireBytesEach, uint64_t memoryBytesEach);
    void spend(uint64_t bytes);

    WireLimits limits;
    size_t budget = 0;           // of the current message
    uint64_t structBytes = 0;    // a struct element of the current message's direction
    uint64_t declaredBytes = 0;  // memory this message would take
};

// A read-only transport over one whole message that counts what is read, so that the protocol
// knows how much of the message is left. The text must outlive the transport.
class MessageBuffer : public apache::thrift::transport::TVirtualTransport<MessageBuffer>, public SizedMessage {
public:
    explicit MessageBuffer(std::string_view message);
    size_t MessageBytes() const override { return text.size(); }
    bool isOpen() const override { return true; }
    uint32_t read(uint8_t* buf, uint32_t len);
    void write(const uint8_t*, uint32_t);  // refused

private:
    std::string_view text;
    size_t at = 0;
};

}  // namespace ZeltoExternals::Oskel
