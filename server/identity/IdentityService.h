#pragma once
// The identity service over its own JSON 1.1 protocol (POST / with X-Amz-Target), so that standard
// clients of the service work against the local backend: GetId and GetCredentialsForIdentity.
#include "server/ServiceCall.h"
#include "server/identity/IdentityPool.h"

namespace Server {

// True for a request meant for the identity service (it names a target of the service).
bool IsIdentityCall(const ServiceRequest& request);
ServiceReply HandleIdentityCall(IdentityPool& pool, const ServiceRequest& request);

}  // namespace Server
