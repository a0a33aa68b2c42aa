#include "tests/framework/UITestSupport.h"

#include "framework/core/ZeltoFramework.h"
#include "framework/core/modules/gamemod/ContentItemUtility.h"
#include "framework/ui/UISettingsReader.h"

#include "engine/Debug.h"
#include "engine/Scene.h"
#include "engine/ui/Sprite.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;
using namespace Zelto::Common;
namespace GameMod = Zelto::Modules::GameMod;
namespace UI = Zelto::Modules::UI;
using UITest::UIPanelTypeEnum;

namespace {
using Ids = std::vector<int32_t>;

std::shared_ptr<UI::UISettings> uiSettingsOf(const ZeltoFrameworkSetup& setup) {
    std::shared_ptr<UI::UISettings> found;
    for (auto& i : setup.installers)
        if (auto u = std::dynamic_pointer_cast<UI::UISettingsInstaller>(i)) found = u->settings;
    return found;
}

// The resources and pictures the settings below name.
void registerNamed() {
    for (const char* name : {"Test/UI/Panel", "Test/UI/Popup", "Test/UI/Banner"})
        Resources::RegisterPrefab(name, UITest::Named(name));
    Sprites::Register("Test/UI/Frame", PlaceholderArt{});
}
}  // namespace

TEST(UISettings, IdListsAreHandedOutAsCopiesAndEditedByIdAndTheDeviceIsLookedUpByItsType) {
    UI::UISettings settings;
    settings.SetUIPanelItemIds({1, 2, 1});
    auto copy = settings.GetUIPanelItemIds();
    copy.push_back(9);
    EXPECT_EQ(settings.GetUIPanelItemIds(), (Ids{1, 2, 1}));
    settings.DeleteUIPanelItem(1);
    settings.AddUIPanelItem(3);
    EXPECT_EQ(settings.GetUIPanelItemIds(), (Ids{2, 3}));
    settings.SetUIPopupItems(
        {GameMod::ContentItemUtility::CreateUIPopupItem(7), GameMod::ContentItemUtility::CreateUIPopupItem(4)});
    settings.AddUIPopupItem(7);
    settings.DeleteUIPopupItem(4);
    EXPECT_EQ(settings.GetUIPopupItemIds(), (Ids{7, 7}));

    settings.globalConfig->deviceSpecs = {{UI::MobileDeviceType::iPhone_8, {750, 1334}, nullptr},
                                          {UI::MobileDeviceType::galaxy_s9_plus, {1440, 2960}, nullptr}};
    settings.mobileDeviceType = UI::MobileDeviceType::galaxy_s9_plus;
    ASSERT_NE(settings.GetMobileDevice(), nullptr);
    EXPECT_EQ(settings.GetMobileDevice()->resolution[0], 1440);
    settings.mobileDeviceType = UI::MobileDeviceType::iPhone_XR;
    EXPECT_EQ(settings.GetMobileDevice(), nullptr);
}

TEST(UISettingsFile, TheSectionGivesTheIdsTheTemplatesByNameTheStepAndTheGlobalConfiguration) {
    registerNamed();
    auto setup = DefaultFrameworkSetup();
    LogCapture log;
    std::string why;
    ASSERT_TRUE(ApplyFrameworkSettings(R"({"ui-module": {
        "mobileDeviceType": 2, "settingsName": "Sample", "uiPopupItemIds": [5], "uiPanelItemsIds": [1, 2],
        "popupPrefab": "Test/UI/Popup", "retryScreenPrefab": "Test/UI/Missing",
        "initStep": "ConsentInitializationStep",
        "globalConfig": {
          "prefabLinks": [{"panelType": 1, "panelPrefab": "Test/UI/Panel"}, {"panelType": 4, "panelPrefab": "Test/UI/Gone"}],
          "layoutingLinks": [{"panelType": 1, "isHorizontal": true}],
          "deviceSpecs": [{"mobileDeviceType": 2, "resolution": [1440, 2960], "deviceFrame": "Test/UI/Frame"}],
          "contentItems": [{"itemID": 5, "itemName": "Rate", "itemTags": ["zct_ui_popup"], "itemDetails": [
            {"detail": "UIPopupDetail", "title": "Rate us", "message": "", "confirmationButtonText": "OK"}]}],
          "bannerCanvasPrefab": "Test/UI/Banner"}}})",
                                       setup, &why))
        << why;
    auto ui = uiSettingsOf(setup);
    EXPECT_EQ(ui->GetMobileDeviceType(), UI::MobileDeviceType::galaxy_s9_plus);
    EXPECT_EQ(ui->GetSettingsName(), "Sample");
    EXPECT_EQ(ui->GetUIPopupItemIds(), Ids{5});
    EXPECT_EQ(ui->GetUIPanelItemIds(), (Ids{1, 2}));
    EXPECT_EQ(ui->ModuleInitializationStep(), setup.steps.at("ConsentInitializationStep"));
    ASSERT_TRUE(ui->GetPopupPrefab());
    EXPECT_EQ(ui->GetPopupPrefab()(nullptr)->name(), "Test/UI/Popup");
    EXPECT_FALSE(ui->GetRetryScreenPrefab());
    EXPECT_TRUE(
        log.Contains("[UI] ui-module retryScreenPrefab: the scene template \"Test/UI/Missing\" does not exist"));
    EXPECT_TRUE(log.Contains("prefabLinks[1]: the scene template \"Test/UI/Gone\" does not exist"));

    auto config = ui->GetGlobalConfig();
    ASSERT_NE(config->GetPrefabForPanel(UIPanelTypeEnum::Bottom), nullptr);
    EXPECT_EQ((*config->GetPrefabForPanel(UIPanelTypeEnum::Bottom))(nullptr)->name(), "Test/UI/Panel");
    EXPECT_TRUE(config->IsPanelHorizontal(UIPanelTypeEnum::Bottom));
    EXPECT_FALSE(config->IsPanelHorizontal(UIPanelTypeEnum::Top));
    ASSERT_NE(ui->GetMobileDevice(), nullptr);
    EXPECT_EQ(ui->GetMobileDevice()->resolution[1], 2960);
    EXPECT_EQ(ui->GetMobileDevice()->deviceFrame, Sprites::Get("Test/UI/Frame"));
    ASSERT_NE(config->GetContentItemById(5), nullptr);
    EXPECT_EQ(config->GetContentItemById(5)->GetDetail<GameMod::UIPopupDetail>()->title, "Rate us");
    EXPECT_TRUE(config->BannerCanvasPrefab());
}

TEST(UISettingsFile, WhatCannotBeReadIsNamedAndLeavesTheSettingsAsTheyWere) {
    registerNamed();
    struct Bad {
        const char* section;
        const char* says;
    };
    const Bad cases[] = {
        {R"({"uiPanelItemIds": [1]})", "unknown member 'uiPanelItemIds'"},
        {R"({"mobileDeviceType": 3})", "mobileDeviceType: expected 0 (iPhone_8) to 2 (galaxy_s9_plus)"},
        {R"({"uiPopupItemIds": ["a"]})", "uiPopupItemIds"},
        {R"({"initStep": "NoSuchStep"})", "initStep: no step \"NoSuchStep\""},
        {R"({"popupPrefab": 4})", "popupPrefab: expected a resource name"},
        {R"({"globalConfig": []})", "globalConfig: expected an object"},
        {R"({"globalConfig": {"panels": []}})", "globalConfig: unknown member 'panels'"},
        {R"({"globalConfig": {"prefabLinks": [{"panelType": 6, "panelPrefab": ""}]}})",
         "globalConfig: prefabLinks[0].panelType: expected 0 (Top) to 5 (Zoom)"},
        {R"({"globalConfig": {"deviceSpecs": [{"mobileDeviceType": 0, "resolution": [750]}]}})",
         "globalConfig: deviceSpecs[0].resolution: expected [width, height]"},
        {R"({"globalConfig": {"contentItems": [{"itemID": 1, "itemDetails": [{"detail": "Nope"}]}]}})",
         "globalConfig: contentItems[0]: itemDetails[0]: detail: no detail kind named Nope"},
        {R"([])", "expected an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        auto setup = DefaultFrameworkSetup();
        auto before = uiSettingsOf(setup);
        auto step = before->ModuleInitializationStep();
        auto config = before->GetGlobalConfig();
        std::string why;
        const std::string text = std::string(R"({"ui-module": )") + c.section + "}";
        EXPECT_FALSE(ApplyFrameworkSettings(text, setup, &why));
        EXPECT_NE(why.find("member 'ui-module': "), std::string::npos) << why;
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
        EXPECT_EQ(before->ModuleInitializationStep(), step);
        EXPECT_EQ(before->GetGlobalConfig(), config);
        EXPECT_FALSE(before->GetPopupPrefab());
        EXPECT_TRUE(before->GetUIPanelItemIds().empty());
    }
}
