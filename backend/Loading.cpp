/*
 * Sends the start-up checks when AWS::OnTokenSaved is raised and applies the answer to the
 * preferences, the currency controller and newUser. DoServerInitChecks builds the request and
 * hands the reply to OnInitCheckReturned, which either reports a failure to the retry series or
 * stores the data and raises the completion event. A reply without a country leads on to
 * getCountry, whose result goes only into the "Country" preference.
 */
#include "backend/Loading.h"

#include "backend/AWS.h"
#include "backend/DeviceChecker.h"
#include "backend/FacebookManager.h"
#include "bonus/CurrencyController.h"

#include "engine/Debug.h"
#include "engine/Device.h"
#include "engine/Http.h"
#include "engine/PlayerPrefs.h"

using Engine::PlayerPrefs;

namespace {
// A variable not set in the scene reads as empty text, so BuildRequest treats it like an unfilled
// profile.
std::string valueOf(const std::shared_ptr<StringVar>& v) { return v ? v->Value() : std::string(); }
}  // namespace

// The event is static and outlives this component, so OnDestroy has to take the listener off
// again.
void Loading::Awake() { AWS::OnTokenSaved.Add(this, &Loading::DoServerInitChecks); }

void Loading::OnDestroy() { AWS::OnTokenSaved.RemoveTarget(this); }

void Loading::OnApplicationPause(bool paused) {
    if (!paused) retries.RetryNow();  // back in the app: a failed check goes again at once
}

Loading::InitChecksRequest Loading::BuildRequest() const {
    InitChecksRequest r;
    r.FBid = FacebookManager::FBid();
    const std::string email = valueOf(_email);
    // An empty or one-character address counts as none and is sent as "guest".
    r.email = email.size() < 2 ? "guest" : email;
    r.version = Engine::Device::applicationVersion();
    r.platform = "Android";
    const std::string pic = valueOf(_profilePic);
    if (!pic.empty()) r.profilePic = pic;
    const std::string first = valueOf(_firstName), surname = valueOf(_surname);
    // The name needs both parts and carries only the first character of the surname: "Ann" and
    // "Lee" give "Ann L". With either part empty the field stays unset.
    if (!first.empty() && !surname.empty()) r.name = first + " " + surname.substr(0, 1);
    if (auto* checker = deviceChecker.get()) r.idfa = checker->deviceInfo().Idfa;
    return r;
}

void Loading::DoServerInitChecks() {
    if (!AWS::Instance) {
        Engine::Debug::LogError("[INITIALIZER] no backend client for the start-up checks");
        return;
    }
    // The reply can arrive after this component is gone; the reference then yields null and the
    // answer is dropped.
    Engine::Ref<Loading> self(this);
    AWS::Instance->CallLambdaFunctionWithTypedCallback<InitChecksResponse>(
        initChecksFunction, BuildRequest(), [self](const AWS::ErrorText& error, const InitChecksResponse& reply) {
            if (auto* me = self.get()) me->OnInitCheckReturned(error, reply);
        });
}

void Loading::OnInitCheckReturned(const std::optional<std::string>& error, const InitChecksResponse& reply) {
    // An error that is present but empty counts as success. A real failure returns before anything
    // is stored, so the values of an earlier answer stay.
    if (error && !error->empty()) {
        retries.Failed();
        return;
    }
    retries.Succeeded();
    newUser = reply.newUser;
    // Stored before the event, so that its listeners (and the events they log) see this answer.
    PlayerPrefs::SetString("DBID", reply.DBID);
    if (reply.country) PlayerPrefs::SetString("Country", *reply.country);
    OnUserInitChecksComplete.Raise();
    // The currency is set after the event, so listeners of OnUserInitChecksComplete run before the
    // controller has this answer's currency.
    if (CurrencyController::instance) CurrencyController::instance->setCurrency(reply.currency);
    else Engine::Debug::LogError("[INITIALIZER] no currency controller for the start-up answer");
    if (!reply.country) getCountry();
}

void Loading::getCountry() {
    const CountryRequest request{FacebookManager::FBid(), "trevolo"};
    // Trailing slashes are cut so that the joined path has exactly one: a base ending in "geo//"
    // becomes "geo/live/geo".
    std::string base = geoServiceURL;
    while (!base.empty() && base.back() == '/') base.pop_back();
    Engine::Http::Post(base + "/live/geo", Engine::Json::ToJson(request),
                       [](const Engine::HttpResponse& r) {
                           // A failed lookup is only logged and not retried; "Country" keeps
                           // whatever it held before.
                           if (!r.Ok()) {
                               Engine::Debug::LogError(
                                   "[INITIALIZER] geo lookup failed: " +
                                   (r.error.empty() ? "HTTP " + std::to_string(r.status) : r.error));
                               return;
                           }
                           CountryResponse reply;
                           std::string why;
                           if (!Engine::Json::FromJson(r.body, reply, &why)) {
                               Engine::Debug::LogError("[INITIALIZER] geo lookup reply unreadable: " + why);
                               return;
                           }
                           PlayerPrefs::SetString("Country", reply.country);
                       },
                       {{"Content-Type", "application/json; charset=utf-8"}});
}
