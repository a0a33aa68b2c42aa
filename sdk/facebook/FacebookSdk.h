#pragma once
// The Facebook SDK the framework's start-up initialises is the game's Facebook service: one
// client library, one initialisation state, one token.
#include "sdk/social/LocalSocial.h"

namespace Sdk::Facebook {

using IFacebookSdk = Sdk::Social::IFacebook;
using LocalFacebookSdk = Sdk::Social::LocalFacebook;
using Default = Sdk::Social::FacebookService;

}  // namespace Sdk::Facebook
