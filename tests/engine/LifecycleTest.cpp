/*
 * Runs small scenes through Runtime and checks which callbacks components get, in what order and
 * in which frame, along with hierarchy, transforms, scene loading, quitting and clocks. Probe
 * components write "tag.Callback" entries into one shared log; a test acts, calls rt.Frame() and
 * compares the log, and take() empties it so that the next check sees new entries alone. The
 * runtime is reached through global state, so objects made with GameObject::Create belong to the
 * current one. The last three tests make their own runtimes because they check how one ends or how
 * its clock behaves.
 */
#include "engine/DeviceClock.h"
#include "engine/MainThreadQueue.h"
#include "engine/PlayerPrefs.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace Engine;

namespace {
// Outlives the fixtures on purpose: a runtime ends its remaining objects when it is destroyed, so
// probes may still write here after a test body. SetUp drops such entries before the next test.
std::vector<std::string> calls;

struct Probe : Component {
    std::string tag;
    explicit Probe(std::string t = "p") : tag(std::move(t)) {}
    void Awake() override { calls.push_back(tag + ".Awake"); }
    void OnEnable() override { calls.push_back(tag + ".OnEnable"); }
    void Start() override { calls.push_back(tag + ".Start"); }
    void Update() override { calls.push_back(tag + ".Update"); }
    void LateUpdate() override { calls.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tag + ".OnDestroy"); }
};

struct Lifecycle : ::testing::Test {
    Runtime rt;
    void SetUp() override { calls.clear(); }
    std::vector<std::string> take() {
        auto c = calls;
        calls.clear();
        return c;
    }
};
using V = std::vector<std::string>;
}  // namespace

TEST_F(Lifecycle, CreationAwakesAtOnceAndStartsNextFrameBeforeUpdate) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Probe>("a");
    EXPECT_EQ(take(), (V{"a.Awake", "a.OnEnable"}));
    rt.Frame();
    EXPECT_EQ(take(), (V{"a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, ComponentCreatedDuringUpdateWaitsForNextFrame) {
    struct Spawner : Component {
        bool done = false;
        void Update() override {
            // Without this flag a further "late" object would appear in the second frame and its
            // calls would mix into the expected list.
            if (done) return;
            done = true;
            GameObject::Create("late")->AddComponent<Probe>("late");
        }
    };
    GameObject::Create("s")->AddComponent<Spawner>();
    rt.Frame();
    rt.Frame();
    // Two frames ran but there is one Update and one LateUpdate. Had the new component joined the
    // frame that created it, both would be listed twice.
    EXPECT_EQ(take(), (V{"late.Awake", "late.OnEnable", "late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectsAwakeOnFirstActivationAndDisableOnDeactivation) {
    auto* parent = GameObject::Create("parent");
    parent->SetActive(false);
    auto* child = GameObject::Create("child", parent);
    child->AddComponent<Probe>("c");
    rt.Frame();
    EXPECT_TRUE(take().empty());
    parent->SetActive(true);
    EXPECT_EQ(take(), (V{"c.Awake", "c.OnEnable"}));
    rt.Frame();
    EXPECT_EQ(take(), (V{"c.Start", "c.Update", "c.LateUpdate"}));
    parent->SetActive(false);
    // The child's own flag is untouched by the parent. It is inactive in the hierarchy and still
    // active by itself, which is why it comes back with the parent at once, without a second Awake
    // or Start.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    rt.Frame();
    EXPECT_EQ(take(), (V{"c.OnDisable"}));
    parent->SetActive(true);
    EXPECT_EQ(take(), (V{"c.OnEnable"}));
}

TEST_F(Lifecycle, DisabledComponentAwakesButNeverStartsUntilEnabled) {
    auto* go = GameObject::Create("a");
    // Build holds Awake back until the function returns, so SetEnabled(false) takes effect first.
    // Added outside Build, the component would have had its OnEnable before it could be disabled.
    rt.Build([&] { go->AddComponent<Probe>("a")->SetEnabled(false); });
    EXPECT_EQ(take(), (V{"a.Awake"}));
    rt.RunFrames(2);
    EXPECT_TRUE(take().empty());
    go->GetComponent<Probe>()->SetEnabled(true);
    rt.Frame();
    EXPECT_EQ(take(), (V{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToEndOfFrameAndSkipsStart) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Probe>("a");
    auto* child = GameObject::Create("b", go);
    child->AddComponent<Probe>("b");
    take();
    Ref<GameObject> ref(go);
    Destroy(go);
    EXPECT_TRUE(ref);  // still there until the frame ends
    rt.Frame();
    EXPECT_FALSE(ref);
    // The whole tree gets OnDisable before the first OnDestroy, parent before child in both
    // rounds. No Start is listed although a frame ran, because Destroy came before that frame.
    EXPECT_EQ(take(), (V{"a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy"}));
}

TEST_F(Lifecycle, BuildScopeDefersAwakeUntilTheTreeExists) {
    struct Reader : Component {
        Probe* seen = nullptr;
        void Awake() override {
            // "other" is created after this object, so an Awake that ran at once would find
            // nothing and leave seen null.
            seen = GameObject::Find("other") ? GameObject::Find("other")->GetComponent<Probe>() : nullptr;
        }
    };
    Reader* r = nullptr;
    rt.Build([&] {
        r = GameObject::Create("reader")->AddComponent<Reader>();
        GameObject::Create("other")->AddComponent<Probe>("o");
    });
    EXPECT_NE(r->seen, nullptr);
}

TEST_F(Lifecycle, SceneLoadDestroysAllButKeptObjects) {
    SceneManager::RegisterScene("Next", [] { GameObject::Create("n")->AddComponent<Probe>("n"); });
    auto* kept = GameObject::Create("kept");
    kept->AddComponent<Probe>("k");
    DontDestroyOnLoad(kept);
    GameObject::Create("gone")->AddComponent<Probe>("g");
    // This frame gets the Start calls out of the way, so the list below begins with Update.
    rt.Frame();
    take();
    SceneManager::LoadScene("Next");
    rt.Frame();
    auto c = take();
    // The load takes effect after the frame's updates: both old objects still run Update and
    // LateUpdate, then "g" is torn down, and only then is the new scene built. "n" wakes in this
    // frame but has no Start yet.
    EXPECT_EQ(c, (V{"k.Update", "g.Update", "k.LateUpdate", "g.LateUpdate", "g.OnDisable", "g.OnDestroy", "n.Awake",
                    "n.OnEnable"}));
    EXPECT_NE(GameObject::Find("kept"), nullptr);
    EXPECT_EQ(GameObject::Find("gone"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Next");
}

TEST_F(Lifecycle, AsyncLoadHoldsAtNinetyPercentUntilActivationAllowed) {
    SceneManager::RegisterScene("Main", [] { GameObject::Create("main"); });
    auto op = SceneManager::LoadSceneAsync("Main");
    // Must be set before the first frame runs, or the load could complete before the test has a
    // chance to hold it.
    op->allowSceneActivation = false;
    rt.RunFrames(10);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(GameObject::Find("main"), nullptr);
    op->allowSceneActivation = true;
    rt.Frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(GameObject::Find("main"), nullptr);
}

TEST_F(Lifecycle, HierarchyFindAndSiblings) {
    auto* root = GameObject::Create("root");
    auto* a = GameObject::Create("a", root);
    auto* b = GameObject::Create("b", root);
    auto* deep = GameObject::Create("deep", b);
    EXPECT_EQ(root->FindPath("b/deep"), deep);
    EXPECT_EQ(GameObject::Find("root/b/deep"), deep);
    EXPECT_EQ(deep->Path(), "root/b/deep");
    // Moving b to the front pushes a from index 0 to 1.
    b->SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0), b);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    deep->SetParent(a);
    EXPECT_EQ(root->FindPath("a/deep"), deep);
    // GameObject::Find skips inactive objects, so b is not found although it still exists under
    // root.
    b->SetActive(false);
    EXPECT_EQ(GameObject::Find("b"), nullptr);
}

TEST_F(Lifecycle, TransformsComposeParentScaleRotationAndPosition) {
    auto* p = GameObject::Create("p");
    p->transform()->localPosition = {100, 0};
    p->transform()->localScale = {2, 2, 1};
    p->transform()->localEulerAngles.z = 90;
    auto* c = GameObject::Create("c", p);
    c->transform()->localPosition = {10, 0};
    // Scale comes first, then rotation, then the parent's position: (10, 0) doubles to (20, 0), a
    // quarter turn makes it (0, 20), and adding (100, 0) gives (100, 20). Another order would give
    // other numbers.
    auto w = c->transform()->position();
    EXPECT_NEAR(w.x, 100, 1e-4);
    EXPECT_NEAR(w.y, 20, 1e-4);
    // Setting a world position has to undo the parent's transform. World (0, 0) is (-100, 0) from
    // the parent, (0, 100) after turning back and (0, 50) after halving, which must come out as
    // the origin again when read.
    c->transform()->SetPosition({0, 0});
    auto back = c->transform()->position();
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
}

TEST_F(Lifecycle, ExceptionInUpdateIsLoggedAndOthersStillRun) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    // The throwing component is added first, so its exception comes before the probe's turn and
    // would cut the probe off if it left the pass.
    GameObject::Create("t")->AddComponent<Thrower>();
    GameObject::Create("a")->AddComponent<Probe>("a");
    take();
    rt.Frame();
    EXPECT_EQ(take(), (V{"a.Start", "a.Update", "a.LateUpdate"}));
}

// The per-frame passes run in the order the components were added, whatever their objects, also
// once earlier ones are gone.
TEST_F(Lifecycle, UpdatesRunInTheOrderTheComponentsWereAdded) {
    auto* a = GameObject::Create("a");
    a->AddComponent<Probe>("a1");
    auto* b = GameObject::Create("b");
    b->AddComponent<Probe>("b1");
    a->AddComponent<Probe>("a2");
    GameObject::Create("c", a)->AddComponent<Probe>("c1");
    b->AddComponent<Probe>("b2");
    rt.Frame();
    take();
    auto updates = [&] {
        V out;
        for (auto& c : take())
            if (c.ends_with(".Update")) out.push_back(c);
        return out;
    };
    rt.Frame();
    EXPECT_EQ(updates(), (V{"a1.Update", "b1.Update", "a2.Update", "c1.Update", "b2.Update"}));
    // Destroy takes effect in the next frame, and take() after it discards the callbacks of a1.
    // The two frames that follow show that the gap neither reorders the remaining components nor
    // gives b3 an earlier place.
    Destroy(a->GetComponent<Probe>());
    rt.Frame();
    take();
    b->AddComponent<Probe>("b3");
    rt.RunFrames(2);
    EXPECT_EQ(updates(), (V{"b1.Update", "a2.Update", "c1.Update", "b2.Update", "b3.Update", "b1.Update", "a2.Update",
                            "c1.Update", "b2.Update", "b3.Update"}));
}

// What an Update does to a component later in the pass holds for it in that same pass.
TEST_F(Lifecycle, ChangesDuringAPassHoldForTheComponentsAfterIt) {
    struct Actor : Component {
        std::function<void()> act;
        void Update() override {
            // The action is moved out before it is called, so it happens in one frame only, and
            // the function being run does not live in a member that it might change or destroy.
            if (act) std::exchange(act, nullptr)();
        }
    };
    struct Case {
        const char* what;
        void (*before)(Probe* later);  // after the first frame
        void (*act)(Probe* later);     // in the second frame's Update, before later's turn
        V later;                       // later's calls in the second frame
    };
    // Destroy is deferred, yet a component destroyed this way gets no further Update or LateUpdate
    // in the same frame. The last two cases go the other way: re-enabled before its turn, the
    // probe still runs in this pass, without a Start since it had that in the first frame.
    const Case cases[] = {
        {"disabled", nullptr, [](Probe* p) { p->SetEnabled(false); }, {"l.OnDisable"}},
        {"its object deactivated", nullptr, [](Probe* p) { p->gameObject()->SetActive(false); }, {"l.OnDisable"}},
        {"its object destroyed", nullptr, [](Probe* p) { Destroy(p->gameObject()); }, {"l.OnDisable", "l.OnDestroy"}},
        {"destroyed", nullptr, [](Probe* p) { Destroy(p); }, {"l.OnDisable", "l.OnDestroy"}},
        {"destroyed at once", nullptr, [](Probe* p) { DestroyImmediate(p); }, {"l.OnDisable", "l.OnDestroy"}},
        {"enabled again",
         [](Probe* p) { p->SetEnabled(false); },
         [](Probe* p) { p->SetEnabled(true); },
         {"l.OnEnable", "l.Update", "l.LateUpdate"}},
        {"its object activated again",
         [](Probe* p) { p->gameObject()->SetActive(false); },
         [](Probe* p) { p->gameObject()->SetActive(true); },
         {"l.OnEnable", "l.Update", "l.LateUpdate"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Created and given its component before "later", so the actor's Update comes first in the
        // pass. The cases depend on that order.
        auto* first = GameObject::Create("first");
        auto* actor = first->AddComponent<Actor>();
        auto* laterObject = GameObject::Create("later");
        auto* later = laterObject->AddComponent<Probe>("l");
        Ref<GameObject> laterRef(laterObject);
        rt.Frame();
        if (k.before) k.before(later);
        take();
        actor->act = [&] { k.act(later); };
        rt.Frame();
        EXPECT_EQ(take(), k.later);
        rt.Frame();
        auto third = take();
        // Just the destroyed cases are checked for silence in the third frame; a probe that was
        // enabled again goes on updating.
        if (k.later.back() == "l.OnDestroy") {
            EXPECT_TRUE(third.empty());
        }
        DestroyImmediate(first);
        // One runtime serves the whole table, so a case must remove its objects. Some actions have
        // already destroyed this one, hence the Ref and not the raw pointer. Log entries made here
        // are dropped by the take() of the next case.
        if (auto* g = laterRef.get()) DestroyImmediate(g);
    }
}

TEST_F(Lifecycle, UpdatesRunHoweverTheClassDeclaresThem) {
    struct Public : Component {
        void Update() override { calls.push_back("public"); }
    };
    // C++ checks access against the type a call is made through, so a private override still runs
    // when called through Component. The runtime must reach these the same way as public ones.
    struct Private : Component {
    private:
        void FixedUpdate() override { calls.push_back("private fixed"); }
        void LateUpdate() override { calls.push_back("private late"); }
    };
    struct Protected : Component {
    protected:
        void Update() override { calls.push_back("protected"); }
    };
    // Declares no Update itself and must still be updated through its base, which accounts for the
    // second "public" in the expected list.
    struct Inherited : Public {};
    auto* go = GameObject::Create("go");
    go->AddComponent<Public>();
    go->AddComponent<Private>();
    go->AddComponent<Protected>();
    go->AddComponent<Inherited>();
    rt.Frame();
    take();
    // Makes the fixed step as long as one simulated frame, a thirtieth of a second, so the next
    // frame holds exactly one FixedUpdate.
    Time::SetFixedDeltaTime(1.0f / 30);
    rt.Frame();
    EXPECT_EQ(take(), (V{"private fixed", "public", "protected", "public", "private late"}));
}

// OnDisable and OnDestroy may destroy objects at once (DestroyImmediate): their own, or one whose
// tree is being destroyed around them.
TEST_F(Lifecycle, CallbacksMayDestroyObjectsAtOnceEvenTheOnesBeingDestroyed) {
    struct Destroyer : Component {
        GameObject* target = nullptr;
        bool inDisable = false;
        void fire() {
            // target is cleared before the call because destroying the object runs this
            // component's callbacks again; otherwise fire() would call itself without end. This
            // component may be gone when the call returns, so no member is touched afterwards.
            if (auto* t = std::exchange(target, nullptr)) DestroyImmediate(t);
        }
        void OnDisable() override {
            if (inDisable) fire();
        }
        void OnDestroy() override {
            if (!inDisable) fire();
        }
    };
    struct Case {
        const char* what;
        bool inDisable;
        bool targetIsParent;             // else the object itself
        void (*end)(GameObject* child);  // how the child's end begins
    };
    const Case cases[] = {
        {"destroying a child whose OnDestroy destroys the parent", false, true, [](GameObject* c) { Destroy(c); }},
        {"destroying an object whose OnDestroy destroys it again", false, false, [](GameObject* c) { Destroy(c); }},
        {"deactivating an object whose OnDisable destroys it", true, false, [](GameObject* c) { c->SetActive(false); }},
        {"deactivating a parent whose child's OnDisable destroys the parent", true, true,
         [](GameObject* c) { c->parent()->SetActive(false); }},
        {"destroying a component whose OnDisable destroys its object", true, false,
         [](GameObject* c) { DestroyImmediate(c->GetComponent<Destroyer>()); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto* parent = GameObject::Create("parent");
        parent->AddComponent<Probe>("parent");
        auto* child = GameObject::Create("child", parent);
        child->AddComponent<Probe>("child");
        auto* d = child->AddComponent<Destroyer>();
        d->inDisable = k.inDisable;
        d->target = k.targetIsParent ? parent : child;
        Ref<GameObject> parentRef(parent), childRef(child);
        take();
        k.end(child);
        // The cases that use Destroy need this frame to take effect; in the others the object is
        // already gone.
        rt.Frame();
        EXPECT_FALSE(childRef);
        auto c = take();
        // The count must be exactly one: zero would mean that the nested destruction swallowed the
        // callback, two that the outer one repeated it.
        EXPECT_EQ(std::count(c.begin(), c.end(), "child.OnDestroy"), 1);
        if (k.targetIsParent) {
            EXPECT_FALSE(parentRef);
            EXPECT_EQ(std::count(c.begin(), c.end(), "parent.OnDestroy"), 1);
        } else {
            // When the child destroyed itself, its parent is left over and would otherwise stay in
            // the runtime for the following cases.
            DestroyImmediate(parent);
        }
    }
}

// An object an OnDestroy makes under the tree being destroyed goes with the tree: it is told like
// the rest, and never started or updated from freed memory.
TEST_F(Lifecycle, ObjectsMadeUnderADyingTreeByItsCallbacksGoWithIt) {
    struct Mourner : Component {
        void OnDestroy() override { GameObject::Create("late", gameObject())->AddComponent<Probe>("late"); }
    };
    for (bool atOnce : {false, true}) {
        SCOPED_TRACE(atOnce ? "destroyed at once" : "destroyed at the end of the frame");
        auto* go = GameObject::Create("dying");
        go->AddComponent<Mourner>();
        if (atOnce) DestroyImmediate(go);
        else Destroy(go);
        // The deferred variant is destroyed in the first frame. The other two give a wrongly
        // surviving "late" object time to be started and updated.
        rt.RunFrames(3);
        auto c = take();
        EXPECT_EQ(std::count(c.begin(), c.end(), "late.Start"), 0);
        EXPECT_EQ(std::count(c.begin(), c.end(), "late.Update"), 0);
        // Whether the object wakes at all is left open. If it does, it must be told of its end,
        // and exactly once.
        if (std::count(c.begin(), c.end(), "late.Awake")) {
            EXPECT_EQ(std::count(c.begin(), c.end(), "late.OnDestroy"), 1);
        }
    }
}

TEST(Quit, TellsComponentsAndSavesPreferences) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("trevolo-quit-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    PlayerPrefs::Open((dir / "prefs.db").string());
    {
        Runtime rt;
        struct Saver : Component {
            void OnApplicationQuit() override { PlayerPrefs::SetString("quit", "yes"); }
        };
        GameObject::Create("s")->AddComponent<Saver>();
        rt.Quit();
        EXPECT_TRUE(rt.QuitRequested());
    }
    PlayerPrefs::Close();
    // Closing and opening the file again makes the value come from disk, so the check covers
    // saving and not just the value held in memory.
    PlayerPrefs::Open((dir / "prefs.db").string());
    EXPECT_EQ(PlayerPrefs::GetString("quit"), "yes");
    PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}

TEST(RuntimeReplaced, TheOldOneEndsAsCurrentAndLeavesTheNewerOnesClockAndQueue) {
    auto old = std::make_unique<Runtime>();
    const Runtime* currentAtDestroy = nullptr;
    struct Recorder : Component {
        // Points at a variable of the test, because a local struct cannot use the locals around
        // it. It has to be set before the object ends, since OnDestroy writes through it without a
        // check.
        const Runtime** seen = nullptr;
        void OnDestroy() override { *seen = &Runtime::Current(); }
    };
    GameObject::Create("old")->AddComponent<Recorder>()->seen = &currentAtDestroy;
    auto newer = std::make_unique<Runtime>();  // a restart: the newer one exists before the old one ends
    bool posted = false;
    // Posted after the newer runtime exists and before the old one ends. If the old one emptied
    // the shared queue on its way out, posted would stay false.
    MainThreadQueue::Main().Post([&] { posted = true; });
    // Keeps the address for comparison, because old holds null after reset(). It must not be
    // dereferenced from then on.
    const Runtime* oldOne = old.get();
    old.reset();
    EXPECT_EQ(currentAtDestroy, oldOne) << "the old runtime's objects end under their own runtime";
    EXPECT_EQ(&Runtime::Current(), newer.get());
    // An ASSERT because the timing below makes sense only on a simulated clock. On the real clock,
    // RunFor(1) would not have to move it by one second.
    ASSERT_TRUE(DeviceClock::IsSimulated());
    int64_t before = DeviceClock::UtcNowMs();
    newer->RunFor(1);
    EXPECT_NEAR(DeviceClock::UtcNowMs() - before, 1000, 1);  // simulated: thirty frames of a second
    EXPECT_TRUE(posted);
}

TEST(RuntimeClocks, TimeAwayMovesTheDeviceClockOnTheRealClockToo) {
    for (bool simulated : {true, false}) {
        RuntimeSettings s;
        s.simulated = simulated;
        s.startUnixMs = 1767225600000;
        Runtime rt(s);
        int64_t before = DeviceClock::UtcNowMs();
        rt.SimulateTimeAway(4000);
        // 4000 seconds are 4,000,000 ms. The tolerance of 500 ms leaves room for real time that
        // passes between the two readings when the clock is not simulated.
        EXPECT_NEAR(DeviceClock::UtcNowMs() - before, 4'000'000, 500) << (simulated ? "simulated" : "real");
    }
    // Taken once both runtimes of the loop are gone. If the time away stayed in the device clock,
    // the two readings would differ by about 4,000,000 ms.
    int64_t real =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    EXPECT_NEAR(DeviceClock::UtcNowMs(), real, 500) << "a runtime that ends leaves the real clock as it is";
}
