/*
 * Runs named functions and a few plain HTTP paths against one store. Open reads the configuration,
 * takes the lock and connects the store, reply cache, group commit and identity pool. Invoke finds
 * the function and picks a path: Run answers a read from the cache or from a read transaction,
 * while Write works inside the group commit, and a read that throws NeedsWrite moves over to it.
 * Both paths reach the handler through Execute. The group commit's callback tells the cache which
 * players were touched. Static answers the plain paths, of which the geo lookup also writes.
 */
#include "server/Backend.h"

#include "server/detail/Functions.h"
#include "server/detail/GroupCommit.h"
#include "server/detail/Replays.h"
#include "server/detail/ReplyCache.h"
#include "server/detail/RequestLog.h"

#include "sdk/common/Crypto.h"

#include "wire/backend/LoadingRecords.h"
#include "wire/draws/CurrentTimeRecords.h"

#include "engine/Debug.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <unistd.h>
#include <unordered_map>

namespace Server {

using detail::Ctx;
using detail::FunctionDef;
using detail::NeedsWrite;
using detail::RequestError;
using detail::WriteResult;

// Everything behind Backend. The group commit's callback and the identity pool hold raw pointers
// to the cache and to this object, so an Impl must stay at one address once Open has wired it;
// moving the unique_ptr that owns it is fine.
struct Backend::Impl {
    ServerConfig config;
    std::function<int64_t()> clock;
    std::shared_ptr<RandomSource> random;
    std::unique_ptr<Store> store;
    int lockFd = -1;  // holds "<store>.lock": one backend process per store

    // Takes things down in reverse order of use: the identity pool writes through writes, and
    // writes uses a connection of the store. The cache is a member and goes after this body, so
    // the commit callback's pointer to it stays valid until writes is gone. The lock file is
    // closed last, so another process cannot take the store while it is still open here.
    ~Impl() {
        identities.reset();
        writes.reset();  // its connection must not outlive the store
        store.reset();
        if (lockFd >= 0) ::close(lockFd);
    }
    std::unordered_map<std::string, FunctionDef> functions;
    bool reuseReplies = true;
    std::unique_ptr<detail::ReplyCache> cache;
    // Every write transaction of this process; BEGIN IMMEDIATE guards against other processes.
    std::unique_ptr<detail::GroupCommit> writes;
    std::unique_ptr<IdentityPool> identities;
    // Signed writes refused (their signatures are not stored): a copy is refused as a replay.
    std::mutex replayMu;
    detail::RefusedSignatures refusedSigned;  // guarded by replayMu
    // Calls still to refuse by function (the configuration's "refuse", for tests of recovery).
    std::mutex refusalsMu;
    std::map<std::string, int> refusalsLeft;

    bool Refused(std::string_view function);

    FunctionReply Run(const FunctionDef& fn, const detail::Value& request, const Caller* caller);
    FunctionReply RunSigned(const FunctionDef& fn, const detail::Value& request, const Caller& caller);
    // One request's work on a connection inside a transaction (for a write, inside its savepoint).
    std::string Execute(const FunctionDef& fn, Ctx& ctx, const detail::Value& request);
    FunctionReply Write(const FunctionDef& fn, const detail::Value& request, const Caller* caller, int64_t now);
    // Runs `body` as one write of the group commit (identity pool writes); throws StoreError when undone.
    void WriteStore(const std::function<void(Connection&)>& body);
    StaticReply Geo(std::string_view body);
};

namespace {

std::string errorBody(const std::string& message) {
    AWSRecords::LambdaError e;
    e.errorMessage = message;
    return Engine::Json::ToJson(e);
}

// A refused or failed call still has status 200; the flag set to true marks it as a function
// error, and RunSigned relies on that flag.
FunctionReply errorReply(const std::string& message) { return {200, errorBody(message), true, {}}; }

// Unlike errorReply this is a 403 without the function error flag, so RunSigned does not record
// the signature again for a copy it has refused.
FunctionReply replayedReply() {
    Engine::Json::Value v = Engine::Json::Value::object();
    v["message"] = detail::ReplayedMessage;
    return {403, v.dump(), false, "InvalidSignatureException"};
}

}  // namespace

// The order of steps matters: the configuration gives the cache its size, the lock is taken before
// the store is opened, and the cache exists before the commit callback captures it. On failure the
// result is null, error (when given) holds the reason, and the Impl destructor releases whatever
// was already acquired.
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
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    // F_SETLK does not wait: when another process holds the lock the call fails at once, and so
    // does Open.
    if (impl->lockFd < 0 || ::fcntl(impl->lockFd, F_SETLK, &fl) != 0) {
        if (error)
            *error = impl->lockFd < 0 ? "cannot create '" + s.storePath + ".lock': " + std::strerror(errno)
                                      : "the store '" + s.storePath + "' is in use by another backend process";
        return nullptr;
    }
    try {
        impl->store = std::make_unique<Store>(s.storePath);
        impl->cache = std::make_unique<detail::ReplyCache>(static_cast<size_t>(impl->config.limits.replyCacheBytes));
        impl->writes = std::make_unique<detail::GroupCommit>(
            impl->store->OpenWriter(), [cache = impl->cache.get()](const std::vector<int64_t>& players, bool all) {
                cache->Committed(players, all);
            });
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return nullptr;
    }
    std::vector<FunctionDef> all;
    detail::AddDrawFunctions(all);
    detail::AddPlayerFunctions(all);
    detail::AddBonusFunctions(all);
    detail::AddFrameworkFunctions(all);
    // emplace keeps the first definition of a name, so a later list cannot replace a function
    // added by an earlier one.
    for (const auto& f : all) impl->functions.emplace(f.name, f);
    // A plain pointer, because impl itself is moved into the Backend below. The object it points
    // to does not move, and its destructor drops the identity pool first.
    auto* i = impl.get();
    impl->identities = std::make_unique<IdentityPool>(
        *impl->store, [i](const auto& body) { i->WriteStore(body); }, impl->config.identity,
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

// The checks run from the outside in: qualifier, function name, configured refusal, then JSON. A
// refusal is therefore used up even by a request whose payload is malformed. A null caller means
// the call came without an identity.
FunctionReply Backend::invoke(std::string_view name, std::string_view payload, std::string_view qualifier,
                              const Caller* caller) {
    const auto& qs = impl->config.qualifiers;
    // An empty qualifier is accepted as it is; any other must be listed in the configuration.
    if (!qualifier.empty() && std::find(qs.begin(), qs.end(), qualifier) == qs.end())
        return {404, R"({"Type":"User","message":"Function not found: unknown qualifier"})", false, {}};
    auto it = impl->functions.find(std::string(name));
    // The name comes from the request, so at most 64 characters of it are repeated in the message.
    if (it == impl->functions.end()) return errorReply("unknown function '" + std::string(name.substr(0, 64)) + "'");
    if (impl->Refused(name)) return errorReply("refused by the configuration's \"refuse\"");
    detail::Value request;
    if (!Engine::Json::Parse(payload, request)) return errorReply("malformed JSON request");
    const auto& def = it->second;
    // Needs all three: a function that writes, a caller, and a request key. Without a key there is
    // nothing to recognise a copy by, so the call takes the ordinary path.
    if (def.writes && caller && !caller->requestKey.empty()) return impl->RunSigned(def, request, *caller);
    return impl->Run(def, request, caller);
}

// A signed write runs once: a copy within the request's time is refused. An applied write's
// signature is stored with it (Write); a refused one's is kept here.
FunctionReply Backend::Impl::RunSigned(const FunctionDef& fn, const detail::Value& request, const Caller& caller) {
    {
        // The lock covers just the lookup and is released before Run, so one slow write does not
        // hold up the other signed requests.
        std::lock_guard lock(replayMu);
        refusedSigned.Expire(clock() - detail::kSeenSlackMs);
        if (refusedSigned.Contains(caller.requestKey)) return replayedReply();
    }
    FunctionReply reply = Run(fn, request, &caller);
    // An applied write has no error flag and is skipped here, as Write has stored its signature
    // together with the changes.
    if (reply.functionError) {
        std::lock_guard lock(replayMu);
        refusedSigned.Put(caller.requestKey, caller.requestKeyUntilMs);
    }
    return reply;
}

// Counts down per function: with "refuse" set to 2 for a name, the first two calls are refused,
// the count reaches 0 and later calls pass. A name that is not listed is not refused.
bool Backend::Impl::Refused(std::string_view function) {
    std::lock_guard lock(refusalsMu);
    auto it = refusalsLeft.find(std::string(function));
    if (it == refusalsLeft.end() || it->second <= 0) return false;
    --it->second;
    return true;
}

// Shared by Run and Write. The request id is looked at only in a writable context, so a read that
// later turns into a write is checked for a repeat on its second run. Exceptions pass through to
// the caller, which owns the transaction.
std::string Backend::Impl::Execute(const FunctionDef& fn, Ctx& ctx, const detail::Value& request) {
    std::optional<detail::RequestKey> repeat;
    if (ctx.writable) repeat = detail::RequestKeyOf(fn.name, request);
    // A write sent again under its request id answers as the first time and applies nothing, to an
    // identity that may act for its player.
    if (repeat) {
        if (auto stored = detail::FindAnswered(ctx.db, *repeat)) {
            detail::CheckMayAnswerFor(ctx, repeat->player);
            return std::move(*stored);
        }
    }
    std::string body = fn.handler(ctx, request);
    // Stored on the connection the handler used, so the answer and the changes it describes are
    // kept or undone together. A handler that throws never gets here, which leaves the request id
    // free for another try.
    if (repeat) detail::RememberAnswered(ctx.db, *repeat, body, ctx.now);
    return body;
}

// Tries the cache first, then a read transaction, and ends in Write when the handler turns out to
// need one. The time is taken once and passed on, so a read run again as a write sees the same
// now.
FunctionReply Backend::Impl::Run(const FunctionDef& fn, const detail::Value& request, const Caller* caller) {
    const int64_t now = clock();
    if (fn.writes) return Write(fn, request, caller, now);
    // A reusable reply is kept under what it depends on (the key names the player), not the request
    // text, and under the identity it was computed for: another may not act for the same player.
    std::string key;
    // The parts are joined by line breaks: identity id-7, function F and reuse key 42 give
    // "id-7\nF\n42", and a call without a caller starts with the break. key stays empty when reuse
    // is off or the function has no reuseKey, which later also prevents storing. reuseKey may
    // throw on a bad request, and that is answered before a connection is taken.
    if (reuseReplies && fn.reuseKey) {
        try {
            key = (caller ? caller->identityId : std::string()) + '\n' + fn.name + '\n' + fn.reuseKey(request);
        } catch (const RequestError& e) {
            return errorReply(e.message);
        }
        std::string cached;
        if (cache->Find(key, now, cached)) return {200, std::move(cached), false, {}};
    }
    // Read before the transaction's snapshot: a write committed meanwhile only makes the entry stale.
    const uint64_t epoch = cache->Epoch();
    auto db = store->Acquire();
    try {
        // Kept apart from the handler's try block because no transaction is open yet if this
        // fails, so there is nothing to roll back.
        db->Begin(false);
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("[SERVER] ") + fn.name + ": " + e.what());
        return errorReply("the store is not available");
    }
    try {
        Ctx ctx{*db, config, now, *random, false, caller ? &caller->identityId : nullptr};
        std::string body = Execute(fn, ctx, request);
        db->Commit();
        // The handler decides through cacheUntil whether its reply may be reused: with now at
        // 1000, a value of 1000 stores nothing and 1001 does. The epoch read before the
        // transaction goes in with the entry.
        if (!key.empty() && ctx.cacheUntil > now) cache->Put(key, epoch, ctx.cachePlayer, now, ctx.cacheUntil, body);
        return {200, std::move(body), false, {}};
    } catch (const RequestError& e) {
        db->Rollback();
        return errorReply(e.message);
    } catch (const NeedsWrite&) {
        db->Rollback();
    } catch (const std::exception& e) {
        db->Rollback();
        Engine::Debug::LogError(std::string("[SERVER] ") + fn.name + ": " + e.what());
        return errorReply("internal error");
    }
    return Write(fn, request, caller, now);
}

// Runs the request as one body of the group commit and translates the result into a reply.
// Exceptions are turned into a WriteResult inside the body, so those derived from std::exception
// do not reach the group commit from here.
FunctionReply Backend::Impl::Write(const FunctionDef& fn, const detail::Value& request, const Caller* caller,
                                   int64_t now) {
    // A read run again as a writer keeps no signature: only writes refuse their copies.
    const bool signedWrite = fn.writes && caller && !caller->requestKey.empty();
    // Needed beside the WriteResult, because a replay and an ordinary refusal both have the kind
    // Refused, yet one is answered with a 403 and the other with a function error. The body clears
    // it at its start, so a further run would not inherit an earlier result.
    bool replayed = false;
    WriteResult r = writes->Run([&](Connection& db) {
        WriteResult out;
        replayed = false;
        try {
            // Comes before the handler, so a copy ends in Replayed without the handler doing any
            // work.
            if (signedWrite) detail::RememberSignature(db, caller->requestKey, caller->requestKeyUntilMs, now);
            Ctx ctx{db, config, now, *random, true, caller ? &caller->identityId : nullptr};
            out.body = Execute(fn, ctx, request);
            out.kind = WriteResult::Kind::Done;
            // Hands the touched players to the group commit along with the result; the other
            // outcomes name none, since they change nothing.
            out.touched = std::move(ctx.touched);
            out.touchedAll = ctx.touchedAll;
        } catch (const detail::Replayed&) {
            replayed = true;
            out = {WriteResult::Kind::Refused, detail::ReplayedMessage, {}, false};
        } catch (const RequestError& e) {
            out = {WriteResult::Kind::Refused, e.message, {}, false};
        } catch (const std::exception& e) {
            // The full text goes to the log, while the client is told no more than "internal
            // error".
            Engine::Debug::LogError(std::string("[SERVER] ") + fn.name + ": " + e.what());
            out = {WriteResult::Kind::Failed, "internal error", {}, false};
        }
        return out;
    });
    if (replayed) return replayedReply();
    // For any kind but Done, body holds the error message instead of a reply.
    if (r.kind != WriteResult::Kind::Done) return errorReply(r.body);
    return {200, std::move(r.body), false, {}};
}

// The body's exception is carried out as a Failed result and raised again as StoreError, so
// callers see that one type whatever was thrown. No touched players are reported.
void Backend::Impl::WriteStore(const std::function<void(Connection&)>& body) {
    WriteResult r = writes->Run([&](Connection& db) {
        WriteResult out;
        try {
            body(db);
            out.kind = WriteResult::Kind::Done;
        } catch (const std::exception& e) {
            out = {WriteResult::Kind::Failed, e.what(), {}, false};
        }
        return out;
    });
    if (r.kind != WriteResult::Kind::Done) throw StoreError(r.body);
}

namespace {

bool endsWith(std::string_view s, std::string_view tail) {
    // The size test must come first: with a longer tail the subtraction would wrap around and
    // substr would throw.
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

StaticReply json(std::string body) { return {200, "application/json", std::move(body)}; }
StaticReply notFound() { return {404, "application/json", R"({"errorMessage":"not found"})"}; }

// "config{version}.json" with a version of letters, digits, dots, dashes and underscores.
bool statusVersion(std::string_view file, std::string& version) {
    // 11 is "config" (6) plus ".json" (5). For "config1.2.json", 14 characters, the version is the
    // 3 characters from position 6, "1.2"; a bare "config.json" has none and is refused.
    if (file.size() <= 11 || file.substr(0, 6) != "config" || !endsWith(file, ".json")) return false;
    auto v = file.substr(6, file.size() - 11);
    if (v.empty() || v.size() > 32) return false;
    // The cast is needed because isalnum is undefined for negative values, which a plain char may
    // hold.
    for (char ch : v)
        if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '.' || ch == '-' || ch == '_')) return false;
    version = std::string(v);
    return true;
}

// ".../pictures/<name>": the shipped placeholder or a picture of the configuration.
StaticReply picture(const ServerConfig& config, std::string_view file) {
    const std::string name(file);
    if (!IsPictureName(name)) return notFound();
    const std::string type = endsWith(file, ".png") ? "image/png" : "image/jpeg";
    if (name == PlaceholderPicture) return {200, type, PlaceholderPictureBytes()};
    // Configured pictures are kept as base64url text and decoded on each request. An unknown name
    // and a text that does not decode both give 404.
    auto it = config.pictures.find(name);
    std::string bytes;
    if (it == config.pictures.end() || !Sdk::Crypto::Base64UrlDecode(it->second, bytes)) return notFound();
    return {200, type, std::move(bytes)};
}

}  // namespace

// Matches the end of the path, so the same routes work under any leading path. The query or
// fragment is cut first: "/a/live/time?x=1" becomes "/a/live/time", with "time" as the file.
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
    // Below this point GET is assumed. Other methods get a 404 here, while the two live paths
    // above answer a wrong method with 405.
    if (!get) return notFound();
    // Must be tested before statusVersion, which would accept this name too and read "Banners" as
    // a version.
    if (file == "configBanners.json") return json(Engine::Json::ToJson(impl->config.banners));
    if (file == "ZOZInfo.csv") return {200, "text/plain; charset=utf-8", impl->config.info};
    // Looks at the path without its last part: "/x/pictures/a.png" leaves "/x/pictures/". A
    // picture name directly under another folder does not match.
    if (endsWith(path.substr(0, path.size() - file.size()), "/pictures/")) return picture(impl->config, file);
    std::string version;
    if (statusVersion(file, version)) return json(Engine::Json::ToJson(impl->config.StatusFor(version)));
    return notFound();
}

// The geo lookup answers the configured country and keeps it for a known player without one.
StaticReply Backend::Impl::Geo(std::string_view body) {
    LoadingRecords::CountryRequest req;
    std::string why;
    // why is still empty when the JSON was read but the UID is empty or longer than 128
    // characters, and the reply then uses the general text.
    if (!Engine::Json::FromJson(body, req, &why) || req.UID.empty() || req.UID.size() > 128)
        return {400, "application/json", errorBody(why.empty() ? "a UID is needed" : why)};
    WriteResult r = writes->Run([&](Connection& db) {
        WriteResult out;
        try {
            // The NULL test keeps a country that is already set, and RETURNING lists just the rows
            // changed, which become the touched players. An unknown UID changes no row, yet the
            // write is Done and the configured country is still answered.
            auto q = db.Prepare("UPDATE players SET country = ? WHERE uid = ? AND country IS NULL RETURNING id");
            q->Bind(1, config.geoCountry).Bind(2, req.UID);
            while (q->Step()) out.touched.push_back(q->Int(0));
            out.kind = WriteResult::Kind::Done;
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string("[SERVER] /live/geo: ") + e.what());
            out = {WriteResult::Kind::Failed, "internal error", {}, false};
        }
        return out;
    });
    if (r.kind != WriteResult::Kind::Done) return {500, "application/json", errorBody(r.body)};
    LoadingRecords::CountryResponse out;
    out.country = config.geoCountry;
    return {200, "application/json", Engine::Json::ToJson(out)};
}

}  // namespace Server
