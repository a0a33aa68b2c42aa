/*
 * Checks how Container maps an interface type to an object: bound to a class, to a finished
 * instance, or to a settings object that answers for several interfaces. The small types above the
 * tests exist to make the differences visible, by a construction counter, differing names and a
 * class with several bases. Settings bindings form a group under their concrete type, and the last
 * test follows how that group is replaced, taken apart and removed.
 */
#include "engine/Container.h"

#include <gtest/gtest.h>
#include <string>

using Engine::Container;

namespace {
struct IAds {
    virtual ~IAds() = default;
    virtual std::string Name() const = 0;
};
struct IModule {
    virtual ~IModule() = default;
    virtual int Order() const = 0;
};
struct Ads : IAds {
    // Shared by all tests in the process, and other tests construct Ads too, so a test that counts
    // must set it to 0 first.
    static inline int made = 0;
    Ads() { ++made; }
    std::string Name() const override { return "ads"; }
};
struct OtherAds : IAds {
    std::string Name() const override { return "other"; }
};
// Two bases: the container must hand out correctly adjusted pointers for each.
struct Padding {
    virtual ~Padding() = default;
    long pad = 7;
};
struct IAdSettings {
    virtual ~IAdSettings() = default;
    virtual bool Enabled() const = 0;
};
struct IAdUnits {
    virtual ~IAdUnits() = default;
    virtual std::string Unit() const = 0;
};
// Padding comes first and has data, so the two interface subobjects lie at other addresses than
// the object itself. A container that merely reinterpreted the stored pointer would call through
// the wrong vtable.
struct AdSettings : Padding, IAdSettings, IAdUnits {
    bool enabled = true;
    bool Enabled() const override { return enabled; }
    std::string Unit() const override { return "unit-1"; }
};
struct Module : IModule {
    int Order() const override { return 3; }
};
}  // namespace

TEST(Container, SingleBindingIsMadeOnceOnFirstResolve) {
    Container c;
    Ads::made = 0;
    EXPECT_FALSE(c.IsBound<IAds>());
    // Resolving an unbound type gives null and does not throw.
    EXPECT_EQ(c.Resolve<IAds>(), nullptr);
    c.BindSingle<IAds, Ads>();
    EXPECT_TRUE(c.IsBound<IAds>());
    // Binding alone constructs nothing; the first Resolve below does.
    EXPECT_EQ(Ads::made, 0);
    auto first = c.Resolve<IAds>();
    auto second = c.Resolve<IAds>();
    EXPECT_EQ(Ads::made, 1);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->Name(), "ads");

    c.BindSingle<IAds, OtherAds>();  // a later binding replaces the earlier
    EXPECT_EQ(c.Resolve<IAds>()->Name(), "other");
    EXPECT_EQ(first->Name(), "ads");  // handed-out instances live on
    c.BindSingle<Module>();
    EXPECT_EQ(c.Resolve<Module>()->Order(), 3);
    EXPECT_EQ(c.Resolve<IModule>(), nullptr);  // bound as itself only
}

TEST(Container, InstancesAndSettingsResolveToTheSameObjectThroughEveryInterface) {
    Container c;
    auto ads = std::make_shared<Ads>();
    c.BindInstance<IAds>(ads);
    EXPECT_EQ(c.Resolve<IAds>(), ads);

    auto settings = std::make_shared<AdSettings>();
    // Differs from the default of true, so the check through IAdSettings proves it reads this very
    // object and not a newly made one.
    settings->enabled = false;
    c.BindSettings<AdSettings, IAdSettings, IAdUnits>(settings);
    EXPECT_EQ(c.Resolve<AdSettings>(), settings);
    // The static_cast yields the adjusted address of the IAdSettings part, which is what the
    // container must hand out.
    EXPECT_EQ(c.Resolve<IAdSettings>().get(), static_cast<IAdSettings*>(settings.get()));
    EXPECT_FALSE(c.Resolve<IAdSettings>()->Enabled());
    EXPECT_EQ(c.Resolve<IAdUnits>()->Unit(), "unit-1");

    c.BindInstance<IAds>(nullptr);  // binding null unbinds
    EXPECT_FALSE(c.IsBound<IAds>());
}

TEST(Container, UnbindingSettingsTakesTheirInterfacesAlong) {
    Container c;
    auto first = std::make_shared<AdSettings>();
    c.BindSettings<AdSettings, IAdSettings, IAdUnits>(first);
    auto second = std::make_shared<AdSettings>();
    // This time IAdUnits is not listed, so it must not go on resolving to the first object.
    c.BindSettings<AdSettings, IAdSettings>(second);  // rebinding drops the old interface set
    EXPECT_EQ(c.Resolve<IAdSettings>().get(), static_cast<IAdSettings*>(second.get()));
    EXPECT_FALSE(c.IsBound<IAdUnits>());

    c.BindSingle<IAds, Ads>();
    c.Unbind<AdSettings>();
    EXPECT_FALSE(c.IsBound<AdSettings>());
    EXPECT_FALSE(c.IsBound<IAdSettings>());
    EXPECT_TRUE(c.IsBound<IAds>());  // other bindings stay

    c.BindSettings<AdSettings, IAdSettings, IAdUnits>(first);
    c.Unbind<IAdUnits>();  // an interface alone goes alone
    EXPECT_FALSE(c.IsBound<IAdUnits>());
    EXPECT_TRUE(c.IsBound<IAdSettings>());
    // The rebinding must come before the Unbind: it takes IAdSettings out of the AdSettings group,
    // so removing the group leaves it bound.
    c.BindInstance<IAdSettings>(std::make_shared<AdSettings>());  // an interface rebound elsewhere
    c.Unbind<AdSettings>();
    EXPECT_TRUE(c.IsBound<IAdSettings>());  // …no longer belongs to the group
}
