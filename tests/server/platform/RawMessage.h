#pragma once
// Platform messages written by hand, declared sizes and type codes included: what a hostile peer
// can send.
#include <memory>
#include <string>
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

namespace PlatformTest {

namespace T = apache::thrift::protocol;
using Writer = apache::thrift::protocol::TBinaryProtocol;

// A message of the call `name`: its argument (or result) struct's fields are written by `body`.
template <class F>
std::string RawMessage(const std::string& name, T::TMessageType type, F body) {
    auto buf = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
    Writer p(buf);
    p.writeMessageBegin(name, type, 0);
    p.writeStructBegin("args");
    body(p);
    p.writeFieldStop();
    p.writeStructEnd();
    p.writeMessageEnd();
    return buf->getBufferAsString();
}

// A field header with any type code, known to the protocol or not.
inline void RawField(Writer& p, int8_t type, int16_t id) {
    p.writeByte(type);
    p.writeI16(id);
}

}  // namespace PlatformTest
