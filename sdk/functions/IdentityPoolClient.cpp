/*
 * Obtains an identity and temporary credentials over HTTP and shares them among callers. Get
 * answers from the held credentials or queues the caller behind a single fetch, which goes through
 * obtainIdentity when no identity is known, then credentialsFor, then finish. Two counters under
 * mu keep late answers out: fetchRun marks the fetch that still counts, and generation changes
 * whenever the pool, logins, identity or credentials are changed from outside. Identity ids are
 * also kept in a JSON file, one entry per pool and one for its guest.
 */
#include "sdk/functions/IdentityPoolClient.h"

#include "sdk/functions/IdentityRecords.h"

#include "engine/Debug.h"
#include "engine/Http.h"
#include "engine/Json.h"

#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace Sdk::Functions {

namespace R = IdentityRecords;

// ---- The identity service over HTTP ----

HttpIdentityService::HttpIdentityService(std::string e, double t) : endpoint(std::move(e)), timeoutSeconds(t) {
    while (!endpoint.empty() && endpoint.back() == '/') endpoint.pop_back();
}

// Calls `done` with either the reply body and null, or an empty body and a failure. The failure
// lives on this callback's stack, so its pointer is valid only during the call. Its type is filled
// only when the service named an error; network errors and unrecognised replies leave it empty,
// and FunctionClientBase uses that difference to choose the status.
void HttpIdentityService::post(const std::string& operation, std::string body,
                               std::function<void(const std::string&, const IdentityFailure*)> done) {
    Engine::HttpRequest req;
    req.method = "POST";
    req.url = endpoint + "/";
    req.body = std::move(body);
    req.timeoutSeconds = timeoutSeconds;
    req.followRedirects = false;  // the logins' tokens and the credentials are for the service alone
    req.headers = {{"Content-Type", R::ContentType}, {"X-Amz-Target", std::string(R::TargetPrefix) + operation}};
    Engine::Http::Send(std::move(req), [done = std::move(done)](const Engine::HttpResponse& r) {
        IdentityFailure f;
        if (!r.error.empty()) {
            f.message = r.error;
        } else if (r.status == 200) {
            done(r.body, nullptr);
            return;
        } else {
            Engine::Json::Value v;
            // The error's type may carry a namespace: "com.amazonaws...#NotAuthorizedException".
            if (Engine::Json::Parse(r.body, v) && v.is_object() && v.contains("__type") && v["__type"].is_string()) {
                std::string type = v["__type"].get<std::string>();
                // Without a '#', rfind gives npos and npos + 1 wraps to 0, so the whole type is
                // kept; "a.b#NotAuthorizedException" gives "NotAuthorizedException".
                f.type = type.substr(type.rfind('#') + 1);
                if (v.contains("message") && v["message"].is_string()) f.message = v["message"].get<std::string>();
            } else {
                f.message = "HTTP " + std::to_string(r.status);
            }
        }
        done("", &f);
    });
}

void HttpIdentityService::GetId(const std::string& poolId, const Logins& logins, IdCallback done) {
    post("GetId", Engine::Json::ToJson(R::GetIdRequest{"", poolId, logins}),
         [done = std::move(done)](const std::string& reply, const IdentityFailure* f) {
             R::GetIdResponse out;
             IdentityFailure unreadable{"", "unreadable GetId reply"};
             // A reply that parses but has no id counts as a failure too, so callers never get an
             // empty id with a null failure.
             if (!f && (!Engine::Json::FromJson(reply, out) || out.IdentityId.empty())) f = &unreadable;
             done(f ? std::string() : out.IdentityId, f);
         });
}

void HttpIdentityService::GetCredentialsForIdentity(const std::string& identityId, const Logins& logins,
                                                    CredentialsCallback done) {
    post("GetCredentialsForIdentity", Engine::Json::ToJson(R::GetCredentialsForIdentityRequest{identityId, logins, ""}),
         [done = std::move(done)](const std::string& reply, const IdentityFailure* f) {
             R::GetCredentialsForIdentityResponse out;
             IdentityFailure unreadable{"", "unreadable GetCredentialsForIdentity reply"};
             if (!f && (!Engine::Json::FromJson(reply, out) || out.Credentials.AccessKeyId.empty() ||
                        out.Credentials.SecretKey.empty()))
                 f = &unreadable;
             Credentials c;
             if (!f) {
                 // The expiration comes in seconds, possibly with a fraction, and is kept in
                 // milliseconds: 1700000000.5 becomes 1700000000500.
                 c = {out.IdentityId, out.Credentials.AccessKeyId, out.Credentials.SecretKey,
                      out.Credentials.SessionToken,
                      static_cast<int64_t>(std::llround(out.Credentials.Expiration * 1000))};
             }
             done(c, f);
         });
}

// ---- The credentials provider ----

IdentityPoolClient::IdentityPoolClient(std::shared_ptr<IIdentityService> s, IdentityPoolSettings st)
    : service(std::move(s)), settings(std::move(st)) {}

namespace {

Engine::Json::Value readIdentityFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Engine::Json::Value v;
    // A missing or malformed file reads as an empty object, so callers simply find no entries.
    if (!in || !Engine::Json::Parse(text.str(), v) || !v.is_object()) return Engine::Json::Value::object();
    return v;
}

// Written whole to a new file, readable by the owner only, then renamed over the old one.
void writeIdentityFile(const std::string& path, const Engine::Json::Value& v) {
    const std::string tmp = path + ".tmp";
    const std::string text = v.dump();
    // The mode given to open applies only when the file is created; fchmod also covers a temporary
    // file left from before. A short write counts as a failure, and fsync comes before the rename
    // so that the new name does not point at unwritten data.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0 && ::fchmod(fd, 0600) == 0 &&
              ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(tmp.c_str());
        Engine::Debug::LogWarning("[IDENTITY] the identity file '" + path + "' cannot be written");
    }
}

}  // namespace

std::string IdentityPoolClient::fileKey() const {
    return settings.identityKey.empty() ? settings.poolId : settings.identityKey + " " + settings.poolId;
}

std::string IdentityPoolClient::guestFileKey() const { return fileKey() + " guest"; }

// Call with mu held. Reads the file once per pool; SetPool clears `loaded` so that the new pool's
// entries are read next time.
void IdentityPoolClient::loadIdentity() const {
    if (loaded) return;
    loaded = true;
    if (settings.identityFile.empty()) return;
    auto v = readIdentityFile(settings.identityFile);
    auto text = [&](const std::string& key) {
        return v.contains(key) && v[key].is_string() ? v[key].get<std::string>() : std::string();
    };
    identityId = text(fileKey());
    guestId = text(guestFileKey());
}

void IdentityPoolClient::store(const std::string& key, const std::string& id) const {
    if (settings.identityFile.empty()) return;
    // Reads the file again before changing one key, so the entries of other pools and endpoints
    // survive. An empty id removes the key.
    auto v = readIdentityFile(settings.identityFile);
    if (id.empty()) v.erase(key);
    else v[key] = id;
    writeIdentityFile(settings.identityFile, v);
}

// Call with mu held, like setGuestIdentity, since both change the ids that mu guards.
void IdentityPoolClient::setIdentity(const std::string& id) {
    identityId = id;
    store(fileKey(), id);
}

void IdentityPoolClient::setGuestIdentity(const std::string& id) {
    // Runs after each successful guest fetch, so an unchanged id must not rewrite the file.
    if (guestId == id) return;
    guestId = id;
    store(guestFileKey(), id);
}

void IdentityPoolClient::Get(int64_t now, Callback done) {
    std::unique_lock lock(mu);
    loadIdentity();
    // The margin renews credentials before they run out: with expiry at 1,000,000 and a margin of
    // 60,000 they serve while `now` is below 940,000.
    if (held && held->expirationMs - settings.refreshMarginMs > now) {
        // Copied because another thread may reset `held` once the lock is released.
        Credentials c = *held;
        lock.unlock();
        done(&c, nullptr);
        return;
    }
    // A request the service has left unanswered for longer than its time-out is given up: its
    // callers hear of it, and this one starts afresh (a late answer is dropped).
    std::vector<Callback> givenUp;
    // The time-out is measured on the plain device clock, not on `now`, which carries the clock
    // correction and can jump when that changes.
    const int64_t deviceNow = settings.clock ? settings.clock() : 0;
    if (fetching && settings.clock && settings.fetchTimeoutMs > 0 &&
        deviceNow - fetchStartedMs >= settings.fetchTimeoutMs) {
        // Moving the run on makes current() reject the abandoned request's answer.
        ++fetchRun;
        fetching = false;
        givenUp.swap(waiting);
    }
    waiting.push_back(std::move(done));
    if (fetching) return;
    // Set before the lock is released, so callers arriving from here on only join the queue.
    fetching = true;
    fetchStartedMs = deviceNow;
    lock.unlock();
    const IdentityFailure late{"", "no answer from the identity service within " +
                                       std::to_string(settings.fetchTimeoutMs / 1000) + " s"};
    // Callbacks run without the lock because they may call back into this object, and mu is not
    // recursive.
    for (auto& cb : givenUp)
        if (cb) cb(nullptr, &late);
    fetch();
}

bool IdentityPoolClient::current(uint64_t run) const {
    std::lock_guard lock(mu);
    return run == fetchRun;
}

// Starts a new run and notes the generation it works for. finish compares both, so a change made
// during the requests is noticed at the end.
void IdentityPoolClient::fetch() {
    std::unique_lock lock(mu);
    const uint64_t run = ++fetchRun;
    const uint64_t gen = generation;
    const bool known = !identityId.empty();
    lock.unlock();
    if (known) credentialsFor(run, gen, false);
    else obtainIdentity(run, gen);
}

void IdentityPoolClient::obtainIdentity(uint64_t run, uint64_t gen) {
    std::unique_lock lock(mu);
    const std::string pool = settings.poolId;
    const Logins l = logins;
    lock.unlock();
    std::weak_ptr<bool> a = alive;
    // The service is called without the lock: its callback takes mu, and would deadlock if the
    // answer came at once.
    service->GetId(pool, l, [this, a, run, gen](const std::string& id, const IdentityFailure* f) {
        // `alive` must be tested first, since current() reads members.
        if (a.expired() || !current(run)) return;
        if (f) return finish(run, gen, nullptr, f);
        {
            std::lock_guard guard(mu);
            // An id obtained for outdated logins or an old pool is not stored. The run still goes
            // on to finish, which sees the changed generation and starts again.
            if (gen == generation) setIdentity(id);
        }
        credentialsFor(run, gen, true);
    });
}

// `fresh` says the identity was obtained in this same run. It stops the recovery below from
// looping: a second refusal goes to the callers.
void IdentityPoolClient::credentialsFor(uint64_t run, uint64_t gen, bool fresh) {
    std::unique_lock lock(mu);
    const std::string id = identityId;
    const Logins l = logins;
    lock.unlock();
    std::weak_ptr<bool> a = alive;
    service->GetCredentialsForIdentity(
        id, l, [this, a, run, gen, fresh, guest = l.empty()](const Credentials& c, const IdentityFailure* f) {
            if (a.expired() || !current(run)) return;
            // A kept identity this backend does not know, a login that belongs to another identity,
            // or (without logins) an identity that has gained a login since: the identity of these
            // logins (or a new one) is obtained once.
            const bool gone =
                f && (f->type == "ResourceNotFoundException" || (guest && f->type == "NotAuthorizedException"));
            if ((gone || (f && f->type == "ResourceConflictException")) && !fresh) {
                {
                    std::lock_guard guard(mu);
                    if (gen == generation) {
                        // Compared before setIdentity clears identityId, or the guest's entry
                        // would no longer match and would stay behind.
                        if (gone && guestId == identityId) setGuestIdentity("");  // no guest can use it
                        setIdentity("");
                    }
                }
                return obtainIdentity(run, gen);
            }
            if (!f) {
                // Credentials without logins: the guest's identity. With logins linked to it, a guest
                // can no longer reach that identity.
                std::lock_guard guard(mu);
                // The reply may leave the id out; the identity asked for is then taken.
                const std::string id = c.identityId.empty() ? identityId : c.identityId;
                if (gen == generation && guest) setGuestIdentity(id);
                else if (gen == generation && guestId == id) setGuestIdentity("");
            }
            finish(run, gen, f ? nullptr : &c, f);
        });
}

// Ends a run for everyone waiting. With the generation unchanged, the outcome goes to each queued
// caller, success or failure. If AddLogin raised it from 2 to 3 meanwhile, the answer is discarded
// and fetch starts another run for generation 3; `fetching` stays true and the queue stays put, so
// no caller is lost or answered twice.
void IdentityPoolClient::finish(uint64_t run, uint64_t gen, const Credentials* c, const IdentityFailure* f) {
    std::unique_lock lock(mu);
    if (run != fetchRun) return;
    if (gen != generation) {
        // The identity or the logins changed meanwhile: again, for the same callers.
        lock.unlock();
        return fetch();
    }
    fetching = false;
    if (c) held = *c;
    auto callers = std::move(waiting);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    waiting.clear();
    lock.unlock();
    for (auto& cb : callers)
        if (cb) cb(c, f);
}

void IdentityPoolClient::Expired(const std::string& accessKeyId) {
    std::lock_guard lock(mu);
    // Several calls can be refused with the same old key. The key test keeps a late refusal from
    // dropping the newer credentials already fetched.
    if (held && held->accessKeyId == accessKeyId) held.reset();
}

void IdentityPoolClient::SetPool(const std::string& poolId) {
    std::lock_guard lock(mu);
    // Setting the same pool again keeps the credentials and lets a running fetch finish.
    if (poolId == settings.poolId) return;
    settings.poolId = poolId;
    loaded = false;
    identityId.clear();
    guestId.clear();
    held.reset();
    ++generation;
}

void IdentityPoolClient::AddLogin(const std::string& provider, const std::string& token) {
    std::lock_guard lock(mu);
    logins[provider] = token;
    held.reset();  // the next credentials link the login
    // The identity id stays, so the login is presented for the current identity; a fetch already
    // under way is repeated with the new logins.
    ++generation;
}

void IdentityPoolClient::RemoveLogin(const std::string& provider) {
    std::lock_guard lock(mu);
    if (logins.erase(provider) == 0) return;
    held.reset();
    ++generation;
}

bool IdentityPoolClient::HasLogin(const std::string& provider) const {
    std::lock_guard lock(mu);
    return logins.count(provider) > 0;
}

Logins IdentityPoolClient::CurrentLogins() const {
    std::lock_guard lock(mu);
    return logins;
}

void IdentityPoolClient::ClearCachedIdentityId() {
    std::lock_guard lock(mu);
    loadIdentity();
    // Only the current id goes; the guest's stays for UseGuestIdentity. The test avoids a needless
    // file write.
    if (!identityId.empty()) setIdentity("");
    held.reset();
    ++generation;
}

void IdentityPoolClient::UseGuestIdentity() {
    std::lock_guard lock(mu);
    loadIdentity();
    // Without a known guest this sets an empty id, and the next fetch obtains an identity. The
    // logins are left alone, so a logout also has to remove them.
    if (identityId != guestId) setIdentity(guestId);
    held.reset();
    ++generation;
}

void IdentityPoolClient::ClearCredentials() {
    std::lock_guard lock(mu);
    held.reset();
    // Makes a fetch under way run again, so credentials requested before this call are not held
    // after it.
    ++generation;
}

std::string IdentityPoolClient::IdentityId() const {
    std::lock_guard lock(mu);
    // Even this getter may read the file, so a kept id is returned before the first Get.
    loadIdentity();
    return identityId;
}

}  // namespace Sdk::Functions
