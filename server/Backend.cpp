#include "server/Backend.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "wire/backend/LoadingRecords.h"
#include "wire/draws/CurrentTimeRecords.h"
#include "engine/Debug.h"
#include "server/detail/Functions.h"
#include "server/detail/Replays.h"
#include "server/detail/ReplyCache.h"
#include "server/detail/RequestLog.h"

namespace Server {

using detail::Ctx;
using detail::FunctionDef;
using detail::NeedsWrite;
using detail::RequestError;

struct Backend::Impl {
    ServerConfig config;
    std::function<int64_t()> clock;
    std::shared_ptr<RandomSource> random;
    std::unique_ptr<Store> store;
    int lockFd = -1;   // holds "<store>.lock": one backend process per store

    ~Impl() {
        store.reset();
        if (lockFd >= 0) ::close(lockFd);
    }
    std::unordered_map<std::string, FunctionDef> functions;
    // One writer at a time inside this process; BEGIN IMMEDIATE guards against other processes.
    std::mutex writer;
    // Committed write transactions so far: a reply cached under an older count is stale.
    std::atomic<uint64_t> writes{0};
    bool reuseReplies = true;
    detail::ReplyCache cache;
    std::unique_ptr<IdentityPool> identities;
    detail::Replays<FunctionReply> replayed;   // signed writes answered; guarded by writer
    // Calls still to refuse by function (the configuration's "refuse", for tests of recovery).
    std::mutex refusalsMu;
    std::map<std::string, int> refusalsLeft;

    bool Refused(std::string_view function);

    FunctionReply Run(const FunctionDef& fn, std::string_view payload, const detail::Value& request,
                      const Caller* caller, bool writerHeld = false);
    FunctionReply RunWrite(const FunctionDef& fn, std::string_view payload, const detail::Value& request,
                           const Caller* caller);
    StaticReply Geo(std::string_view body);
};

namespace {

std::string errorBody(const std::string& message) {
    AWSRecords::LambdaError e;
    e.errorMessage = message;
    return Engine::Json::ToJson(e);
}

FunctionReply errorReply(const std::string& message) { return {200, errorBody(message), true}; }

}  // namespace

std::shared_ptr<Backend> Backend::Open(BackendSettings s, std::string* error) {
    auto impl = std::make_unique<Impl>();
    std::string why;
    if (!LoadConfig(s.configJson, impl->config, why)) {
        if (error) *error = why;
        return nullptr;
    }
    impl->clock = s.clock ? std::move(s.clock) : [] {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    };
    impl->random = s.random ? std::move(s.random) : CryptoRandom();
    impl->reuseReplies = s.reuseReplies;
    impl->refusalsLeft = impl->config.refuse;
    // Replies are reused and writers serialised inside this process, so no other process may share
    // the store. A POSIX lock is per process: backends of the same process may share it.
    impl->lockFd = ::open((s.storePath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    struct flock fl{};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (impl->lockFd < 0 || ::fcntl(impl->lockFd, F_SETLK, &fl) != 0) {
        if (error)
            *error = impl->lockFd < 0 ? "cannot create '" + s.storePath + ".lock': " + std::strerror(errno)
                                      : "the store '" + s.storePath + "' is in use by another backend process";
        return nullptr;
    }
    try {
        impl->store = std::make_unique<Store>(s.storePath);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return nullptr;
    }
    std::vector<FunctionDef> all;
    detail::AddDrawFunctions(all);
    detail::AddPlayerFunctions(all);
    detail::AddBonusFunctions(all);
    detail::AddFrameworkFunctions(all);
    for (const auto& f : all) impl->functions.emplace(f.name, f);
    auto* i = impl.get();
    impl->identities = std::make_unique<IdentityPool>(*impl->store, impl->writer, impl->config.identity,
                                                      [i] { return i->clock(); });
    return std::shared_ptr<Backend>(new Backend(std::move(impl)));
}

Backend::Backend(std::unique_ptr<Impl> i) : impl(std::move(i)) {}
Backend::~Backend() = default;

const ServerConfig& Backend::Config() const { return impl->config; }
IdentityPool& Backend::Identities() { return *impl->identities; }
int64_t Backend::Now() const { return impl->clock(); }

FunctionReply Backend::Invoke(std::string_view name, std::string_view payload, std::string_view qualifier,
                              const Caller& caller) {
    return invoke(name, payload, qualifier, &caller);
}

FunctionReply Backend::Invoke(std::string_view name, std::string_view payload, std::string_view qualifier) {
    return invoke(name, payload, qualifier, nullptr);
}

FunctionReply Backend::invoke(std::string_view name, std::string_view payload, std::string_view qualifier,
                              const Caller* caller) {
    const auto& qs = impl->config.qualifiers;
    if (!qualifier.empty() && std::find(qs.begin(), qs.end(), qualifier) == qs.end())
        return {404, R"({"Type":"User","message":"Function not found: unknown qualifier"})", false};
    auto it = impl->functions.find(std::string(name));
    if (it == impl->functions.end())
        return errorReply("unknown function '" + std::string(name.substr(0, 64)) + "'");
    if (impl->Refused(name)) return errorReply("refused by the configuration's \"refuse\"");
    detail::Value request;
    if (!Engine::Json::Parse(payload, request)) return errorReply("malformed JSON request");
    const auto& def = it->second;
    if (def.writes && caller && !caller->requestKey.empty()) return impl->RunWrite(def, payload, request, caller);
    return impl->Run(def, payload, request, caller);
}

// A signed write: the first run's reply answers every replay of the same signature.
FunctionReply Backend::Impl::RunWrite(const FunctionDef& fn, std::string_view payload, const detail::Value& request,
                                      const Caller* caller) {
    const int64_t now = clock();
    // Looked up and run under the writer lock, so two copies arriving at once run once.
    std::lock_guard lock(writer);
    replayed.Expire(now);
    if (const auto* seen = replayed.Find(caller->requestKey))
        return *seen ? **seen : errorReply("this request was answered already");
    FunctionReply reply = Run(fn, payload, request, caller, /*writerHeld=*/true);
    replayed.Put(caller->requestKey, caller->requestKeyUntilMs, reply);
    return reply;
}

bool Backend::Impl::Refused(std::string_view function) {
    std::lock_guard lock(refusalsMu);
    auto it = refusalsLeft.find(std::string(function));
    if (it == refusalsLeft.end() || it->second <= 0) return false;
    --it->second;
    return true;
}

FunctionReply Backend::Impl::Run(const FunctionDef& fn, std::string_view payload, const detail::Value& request,
                                 const Caller* caller, bool writerHeld) {
    bool write = fn.writes;
    const bool reuse = reuseReplies && !write;
    // A reply was computed for one identity: another may not act for the same player.
    const std::string key =
        reuse ? (caller ? caller->identityId : std::string()) + '\n' + fn.name + '\n' + std::string(payload)
              : std::string();
    for (;;) {
        // Read before the transaction's snapshot: a write committed meanwhile only makes the entry stale.
        const uint64_t generation = writes.load(std::memory_order_acquire);
        const int64_t now = clock();
        if (reuse && !write) {
            std::string cached;
            if (cache.Find(key, generation, now, cached)) return {200, std::move(cached), false};
        }
        auto db = store->Acquire();
        std::unique_lock<std::mutex> lock(writer, std::defer_lock);
        try {
            if (write && !writerHeld) lock.lock();
            db->Begin(write);
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string("[SERVER] ") + fn.name + ": " + e.what());
            return errorReply("the store is not available");
        }
        try {
            Ctx ctx{*db, config, now, *random, write, caller ? &caller->identityId : nullptr};
            // A write sent again under its request id answers as the first time and applies nothing,
            // to an identity that may act for its player.
            std::optional<detail::RequestKey> repeat;
            if (write) repeat = detail::RequestKeyOf(fn.name, request);
            if (repeat) {
                if (auto stored = detail::FindAnswered(*db, *repeat)) {
                    detail::CheckMayAnswerFor(ctx, repeat->player);
                    db->Commit();
                    return {200, std::move(*stored), false};
                }
            }
            std::string body = fn.handler(ctx, request);
            if (repeat) detail::RememberAnswered(*db, *repeat, body, now);
            db->Commit();
            if (write) writes.fetch_add(1, std::memory_order_release);
            else if (reuse && ctx.cacheUntil > now) cache.Put(key, generation, now, ctx.cacheUntil, body);
            return {200, std::move(body), false};
        } catch (const RequestError& e) {
            db->Rollback();
            return errorReply(e.message);
        } catch (const NeedsWrite&) {
            db->Rollback();
            write = true;
        } catch (const std::exception& e) {
            db->Rollback();
            Engine::Debug::LogError(std::string("[SERVER] ") + fn.name + ": " + e.what());
            return errorReply("internal error");
        }
    }
}

namespace {

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

StaticReply json(std::string body) { return {200, "application/json", std::move(body)}; }
StaticReply notFound() { return {404, "application/json", R"({"errorMessage":"not found"})"}; }

// "config{version}.json" with a version of letters, digits, dots, dashes and underscores.
bool statusVersion(std::string_view file, std::string& version) {
    if (file.size() <= 11 || file.substr(0, 6) != "config" || !endsWith(file, ".json")) return false;
    auto v = file.substr(6, file.size() - 11);
    if (v.empty() || v.size() > 32) return false;
    for (char ch : v)
        if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '.' || ch == '-' || ch == '_')) return false;
    version = std::string(v);
    return true;
}

}  // namespace

StaticReply Backend::Static(std::string_view method, std::string_view path, std::string_view body) {
    auto q = path.find_first_of("?#");
    if (q != std::string_view::npos) path = path.substr(0, q);
    auto slash = path.rfind('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const bool get = method == "GET";
    if (endsWith(path, "/live/time")) {
        if (!get) return {405, "application/json", R"({"errorMessage":"method not allowed"})"};
        CurrentTimeRecords::TimeResponse t;
        t.time = impl->clock();
        return json(Engine::Json::ToJson(t));
    }
    if (endsWith(path, "/live/geo")) {
        if (method != "POST") return {405, "application/json", R"({"errorMessage":"method not allowed"})"};
        return impl->Geo(body);
    }
    if (!get) return notFound();
    if (file == "configBanners.json") return json(Engine::Json::ToJson(impl->config.banners));
    if (file == "ZOZInfo.csv") return {200, "text/plain; charset=utf-8", impl->config.info};
    std::string version;
    if (statusVersion(file, version)) return json(Engine::Json::ToJson(impl->config.StatusFor(version)));
    return notFound();
}

// The geo lookup answers the configured country and keeps it for a known player without one.
StaticReply Backend::Impl::Geo(std::string_view body) {
    LoadingRecords::CountryRequest req;
    std::string why;
    if (!Engine::Json::FromJson(body, req, &why) || req.UID.empty() || req.UID.size() > 128)
        return {400, "application/json", errorBody(why.empty() ? "a UID is needed" : why)};
    try {
        auto db = store->Acquire();
        std::lock_guard lock(writer);
        db->Begin(true);
        try {
            auto q = db->Prepare("UPDATE players SET country = ? WHERE uid = ? AND country IS NULL");
            q->Bind(1, config.geoCountry).Bind(2, req.UID).Run();
            db->Commit();
            writes.fetch_add(1, std::memory_order_release);
        } catch (...) {
            db->Rollback();
            throw;
        }
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("[SERVER] /live/geo: ") + e.what());
        return {500, "application/json", errorBody("internal error")};
    }
    LoadingRecords::CountryResponse out;
    out.country = config.geoCountry;
    return {200, "application/json", Engine::Json::ToJson(out)};
}

}  // namespace Server
