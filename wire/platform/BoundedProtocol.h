#pragma once
// The binary protocol of the platform wire format, read so that a peer cannot make the reader
// spend more than a bounded amount of memory:
// - every declared list, set and map holds at most WireLimits::maxElements elements, and no more
//   than the rest of the message can hold at the smallest size of its element type (a struct
//   takes at least its stop byte);
// - the memory the declared containers of one message would take once read (each element at the
//   in-memory size of the largest value of its type in this wire format) stays within
//   WireLimits::maxDecodedBytes;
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
    uint32_t maxElements = 10000;               // elements of one declared list, set or map
    uint32_t maxStringBytes = 4 * 1024 * 1024;  // one string
    size_t maxDecodedBytes = 32 * 1024 * 1024;  // the declared containers of one message
};

class BoundedProtocol
    : public apache::thrift::protocol::TVirtualProtocol<BoundedProtocol, apache::thrift::protocol::TBinaryProtocol> {
public:
    using TType = apache::thrift::protocol::TType;
    using TMessageType = apache::thrift::protocol::TMessageType;
    using TBinaryProtocol = apache::thrift::protocol::TBinaryProtocol;

    explicit BoundedProtocol(std::shared_ptr<apache::thrift::transport::TTransport> transport, WireLimits limits = {});

    // Strict message headers only; starts the memory account of a new message.
    uint32_t readMessageBegin(std::string& name, TMessageType& type, int32_t& seqid);
    uint32_t readFieldBegin(std::string& name, TType& type, int16_t& id);
    uint32_t readMapBegin(TType& keyType, TType& valueType, uint32_t& size);
    uint32_t readListBegin(TType& elemType, uint32_t& size);
    uint32_t readSetBegin(TType& elemType, uint32_t& size);
    uint32_t readString(std::string& str);
    uint32_t readBinary(std::string& str);

    const WireLimits& Limits() const { return limits; }

private:
    TType typeCode(int8_t code, bool stopAllowed) const;
    uint32_t readSequenceBegin(TType& elemType, uint32_t& size, uint64_t nodeBytes);  // a list or a set
    void declare(uint32_t count, uint64_t wireBytesEach, uint64_t memoryBytesEach);

    WireLimits limits;
    uint64_t declaredBytes = 0;  // memory the containers of this message would take
};

// A read-only transport over one whole message that counts what is read, so that the protocol
// knows how much of the message is left. The text must outlive the transport.
class MessageBuffer : public apache::thrift::transport::TVirtualTransport<MessageBuffer> {
public:
    explicit MessageBuffer(std::string_view message);
    bool isOpen() const override { return true; }
    uint32_t read(uint8_t* buf, uint32_t len);
    void write(const uint8_t*, uint32_t);  // refused

private:
    std::string_view text;
    size_t at = 0;
};

}  // namespace ZeltoExternals::Oskel
