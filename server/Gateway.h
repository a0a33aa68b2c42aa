#pragma once
// The backend's routes, independent of the HTTP library that carries them: the identity service
// (POST / with X-Amz-Target), the function service's invoke path (signed, checked, then run for the
// signer's identity) and the static files and endpoints, which stay open.
#include "server/Backend.h"
#include "server/ServiceCall.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace Server {

class Gateway {
public:
    explicit Gateway(std::shared_ptr<Backend> backend);

    // Answers one request; thread-safe. Refusals of a signature are logged by their error type.
    ServiceReply Handle(const ServiceRequest& request);

    uint64_t SignedCalls() const { return signedCalls.load(); }  // invocations that passed the check
    uint64_t Refusals() const { return refusals.load(); }        // invocations refused by it

private:
    ServiceReply invoke(const ServiceRequest& request, const std::string& function);
    std::shared_ptr<Backend> backend;
    std::atomic<uint64_t> signedCalls{0};
    std::atomic<uint64_t> refusals{0};
};

}  // namespace Server
