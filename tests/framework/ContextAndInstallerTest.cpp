/*
 * Exercises the path from a context name to a bound settings object. ModuleFactory decides whether
 * a name is known for a module and whether it fits the present device; ContextSelector uses three
 * option lists to settle one context per module; the installers then bind their settings into a
 * container if the context chosen for their module is in their own list. The selector is reached
 * through a static instance, so it has to exist before an installer runs. The device platform is
 * static as well, which is why the fixture resets it after each test.
 */
#include "framework/core/ContextSelector.h"
#include "framework/core/ModuleFactory.h"
#include "framework/core/modules/advertisement/IAdManager.h"
#include "framework/core/modules/gamestate/IGameStateManager.h"
#include "framework/core/modules/ui/IUIManager.h"

#include "engine/Container.h"
#include "engine/Device.h"
#include "engine/Runtime.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Zelto::Common;
using Engine::Device;
using Engine::RuntimePlatform;
using Opts = std::vector<ModuleContextOption>;

namespace {
struct Contexts : ::testing::Test {
    Engine::Runtime rt;
    void TearDown() override { Device::ResetForTests(); }
    // The lists are passed in rising order of precedence: defaults, possible, then forced (debug).
    // Each call adds a selector on a new object, so a second call within one test produces a
    // competing selector.
    ContextSelector* select(Opts defaults, Opts possible = {}, Opts debug = {}) {
        return Engine::GameObject::Create("selector")->AddComponent<ContextSelector>(defaults, possible, debug);
    }
};
}  // namespace

TEST_F(Contexts, ModuleFactoryChecksNamesAndTheDevice) {
    struct Case {
        const char* module;
        const char* context;
        bool valid, currentOnAndroid, currentOnIOS;
    };
    // Known and current are separate answers: Galaxy_S10 is a valid ui-module context yet current
    // on neither platform set here, while Base is current on both. Names are case-sensitive, so
    // "base" fails where "Base" passes.
    for (auto c : {Case{"data-module", "Base", true, true, true},
                   {"data-module", "base", false, false, false},
                   {"data-module", "0", false, false, false},
                   {"advertisement-module", "Android", true, true, false},
                   {"advertisement-module", "IOS", true, false, true},
                   {"consent-module", "IOS", true, false, true},
                   {"ui-module", "Galaxy_S10", true, false, false},
                   {"ui-module", "AndroidDefault", true, true, false},
                   {"ui-module", "IOSDefault", true, false, true},
                   {"no-such-module", "Base", false, false, false},
                   {"ml-module", "", false, false, false}}) {
        EXPECT_EQ(ModuleFactory::IsValidContext(c.module, c.context), c.valid) << c.module << "/" << c.context;
        // The platform is static and still holds the value from the previous row, so it must be
        // set before each IsCurrentContext call.
        Device::SetPlatform(RuntimePlatform::Android);
        EXPECT_EQ(ModuleFactory::IsCurrentContext(c.module, c.context), c.currentOnAndroid)
            << c.module << "/" << c.context;
        Device::SetPlatform(RuntimePlatform::IPhonePlayer);
        EXPECT_EQ(ModuleFactory::IsCurrentContext(c.module, c.context), c.currentOnIOS) << c.module << "/" << c.context;
    }
}

TEST_F(Contexts, ForcedBeatsPossibleBeatsDefaultAndLaterEntriesReplaceEarlier) {
    // A forced entry has to be valid but need not be current: IOSDefault wins although no iOS
    // platform is set. A possible entry must be current, so advertisement-module takes Android and
    // the later IOS entry does not replace it.
    auto* s =
        select({{"data-module", "Base"},
                {"ui-module", "IOS_X"},
                {"ui-module", "Galaxy_S10"},
                {"ui-module", "Bogus"},
                {"no-such-module", "Base"},
                {"consent-module", "IOS"},
                {"advertisement-module", "IOS"}},
               {{"advertisement-module", "Android"}, {"advertisement-module", "IOS"}, {"consent-module", "Android"}},
               {{"consent-module", "Nope"}, {"ui-module", "IOSDefault"}});
    EXPECT_EQ(ContextSelector::Instance(), s);
    EXPECT_EQ(s->GetContextForModule("data-module"), "Base");
    EXPECT_EQ(s->GetContextForModule("ui-module"), "IOSDefault");          // forced
    EXPECT_EQ(s->GetContextForModule("advertisement-module"), "Android");  // the current possible one
    EXPECT_EQ(s->GetContextForModule("consent-module"), "Android");        // invalid forced option ignored
    EXPECT_EQ(s->GetContextForModule("no-such-module"), "");
    EXPECT_EQ(s->GetContextForModule("game-state-module"), "");  // none chosen

    // A second selector destroys itself and changes nothing.
    Engine::Ref<ContextSelector> second = select({{"data-module", "Base"}, {"ui-module", "Galaxy_S10"}});
    // The Ref tests false once the object is gone, so it can be checked after the frame, where a
    // raw pointer would dangle.
    rt.Frame();
    EXPECT_FALSE(second);
    EXPECT_EQ(ContextSelector::Instance()->GetContextForModule("ui-module"), "IOSDefault");
}

namespace {
namespace ui = Zelto::Modules::UI;
namespace ads = Zelto::Modules::Advertisement;
namespace gs = Zelto::Modules::GameState;
}  // namespace

TEST_F(Contexts, InstallersBindOnlyForTheirContextsAndTheLastMatchWins) {
    select({{"ui-module", "Galaxy_S10"}, {"advertisement-module", "Android"}});
    Engine::Container c;

    auto galaxyA = std::make_shared<ui::UISettings>();
    auto galaxyB = std::make_shared<ui::UISettings>();
    auto iosOnly = std::make_shared<ui::UISettings>();
    // One matching entry anywhere in the list is enough; here it is the second.
    ui::UISettingsInstaller a(galaxyA, {"AndroidDefault", "Galaxy_S10"});
    ui::UISettingsInstaller b(galaxyB, {"Galaxy_S10"});
    ui::UISettingsInstaller ios(iosOnly, {"IOSDefault", "IOS_X"});
    a.InstallBindings(c);
    EXPECT_EQ(c.Resolve<ui::IUISettings>(), galaxyA);
    b.InstallBindings(c);
    // Run last on purpose: without a match it must leave the binding made by b in place.
    ios.InstallBindings(c);
    EXPECT_EQ(c.Resolve<ui::IUISettings>(), galaxyB);  // bound as the interface
    EXPECT_EQ(c.Resolve<ui::UISettings>(), galaxyB);   // and as itself
    EXPECT_TRUE(ui::UISettingsInstaller::installed);

    // The default context list of the ad installer is "Android".
    ads::AdSettingsInstaller adInstaller;
    EXPECT_EQ(adInstaller.GetContextKeys(), (std::vector<std::string>{"Android"}));
    adInstaller.InstallBindings(c);
    EXPECT_EQ(c.Resolve<ads::IAdSettings>(), adInstaller.settings);

    // No context chosen for the module: "Base" does not match, only an entry "" would.
    gs::GameStateSettingsInstaller base;
    EXPECT_EQ(base.ContextKeys(), (std::vector<std::string>{"Base"}));
    // The selector answers "" for a module without a choice, and that text is compared with the
    // list as it is. "Base" differs from "", so nothing is bound; the list {""} below equals it
    // and binds.
    base.InstallBindings(c);
    EXPECT_FALSE(c.IsBound<gs::IGameStateSettings>());
    gs::GameStateSettingsInstaller empty(std::make_shared<gs::GameStateSettings>(), {""});
    empty.InstallBindings(c);
    EXPECT_EQ(c.Resolve<gs::IGameStateSettings>(), empty.settings);
}
