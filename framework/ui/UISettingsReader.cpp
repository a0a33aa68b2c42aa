/*
 * Reads the UI module's section of the settings into a UISettings object, all or nothing.
 * ReadUISettings first gathers everything in local forms, a step, a list of templates and a new
 * global configuration, and only when each part has been read and checked does it write to the
 * settings. On failure it returns false with the reason in why, prefixed with the path where the
 * value is nested. Templates and pictures are looked up by name, and inside the global
 * configuration a failed lookup does not reject the section.
 */
#include "framework/ui/UISettingsReader.h"

#include "framework/core/SettingsSections.h"
#include "framework/core/modules/gamemod/CatalogueSettingsReader.h"

#include <initializer_list>
#include <string_view>

namespace Zelto::Modules::UI {

JSON_RECORD(UIPanelLayoutLink, panelType, isHorizontal)

namespace {
using Common::Settings::readSection;
using Engine::Json::Value;
constexpr char kOwner[] = "[UI] ui-module";

// A staging copy of the plain members, so that a section rejected halfway leaves the settings
// untouched.
struct SettingsForm {
    MobileDeviceType mobileDeviceType = MobileDeviceType::iPhone_8;
    std::string settingsName;
    std::vector<int32_t> uiPopupItemIds;
    std::vector<int32_t> uiPanelItemsIds;
};
JSON_RECORD(SettingsForm, mobileDeviceType, settingsName, uiPopupItemIds, uiPanelItemsIds)

struct PanelPrefabForm {
    GameMod::UIPanelTypeEnum panelType = GameMod::UIPanelTypeEnum::Top;
    std::string panelPrefab;
};
JSON_RECORD(PanelPrefabForm, panelType, panelPrefab)

struct DeviceSpecForm {
    MobileDeviceType mobileDeviceType = MobileDeviceType::iPhone_8;
    std::vector<int32_t> resolution;
    std::string deviceFrame;
};
JSON_RECORD(DeviceSpecForm, mobileDeviceType, resolution, deviceFrame)

struct GlobalConfigForm {
    std::vector<PanelPrefabForm> prefabLinks;
    std::vector<UIPanelLayoutLink> layoutingLinks;
    std::vector<DeviceSpecForm> deviceSpecs;
    std::string bannerCanvasPrefab;
};
JSON_RECORD(GlobalConfigForm, prefabLinks, layoutingLinks, deviceSpecs, bannerCanvasPrefab)

struct TemplateMember {
    const char* name;
    void (UISettings::*set)(Engine::Prefab);
};
// The order matters: readTemplates fills its list in this order, and ReadUISettings pairs each
// entry with its setter by index. A new template needs only a line here, since the accepted member
// names come from this table too.
constexpr TemplateMember kTemplates[] = {
    {"popupPrefab", &UISettings::SetPopupPrefab},
    {"retryScreenPrefab", &UISettings::SetRetryScreenPrefab},
    {"shopPanelPrefab", &UISettings::SetShopPanelPrefab},
    {"resultScreenPrefab", &UISettings::SetResultScreenPrefab},
    {"rewardEntryPrefab", &UISettings::SetRewardEntryPrefab},
    {"consentPopupPrefab", &UISettings::SetConsentPopupPrefab},
};

// Compares the number behind the enum, which can lie outside the named values. A panelType of 6 in
// the first link gives "prefabLinks[0].panelType: expected 0 (Top) to 5 (Zoom)". The bound and the
// text of names are separate arguments and must change together when the enum grows.
template <class E>
bool inRange(E value, int32_t last, const std::string& path, const char* names, std::string& why) {
    auto v = static_cast<int32_t>(value);
    if (v >= 0 && v <= last) return true;
    why = path + ": expected " + names;
    return false;
}

constexpr char kDeviceNames[] = "0 (iPhone_8) to 2 (galaxy_s9_plus)";
constexpr char kPanelNames[] = "0 (Top) to 5 (Zoom)";

// Stops at the first bad entry, so why describes one problem. It has to pass before
// globalConfigFrom runs, which reads resolution[0] and resolution[1] without checking the size.
bool checkGlobalForm(const GlobalConfigForm& form, std::string& why) {
    for (size_t i = 0; i < form.prefabLinks.size(); ++i)
        if (!inRange(form.prefabLinks[i].panelType, 5, "prefabLinks[" + std::to_string(i) + "].panelType", kPanelNames,
                     why))
            return false;
    for (size_t i = 0; i < form.layoutingLinks.size(); ++i)
        if (!inRange(form.layoutingLinks[i].panelType, 5, "layoutingLinks[" + std::to_string(i) + "].panelType",
                     kPanelNames, why))
            return false;
    for (size_t i = 0; i < form.deviceSpecs.size(); ++i) {
        const auto path = "deviceSpecs[" + std::to_string(i) + "]";
        if (!inRange(form.deviceSpecs[i].mobileDeviceType, 2, path + ".mobileDeviceType", kDeviceNames, why))
            return false;
        if (form.deviceSpecs[i].resolution.size() != 2) {
            why = path + ".resolution: expected [width, height]";
            return false;
        }
    }
    return true;
}

// A new global configuration from the form, its templates and pictures looked up by name.
std::shared_ptr<GlobalUIConfigurations> globalConfigFrom(GlobalConfigForm& form) {
    auto config = std::make_shared<GlobalUIConfigurations>();
    const std::string owner = std::string(kOwner) + " globalConfig";
    for (size_t i = 0; i < form.prefabLinks.size(); ++i) {
        UIPanelPrefabLink link{form.prefabLinks[i].panelType, {}};
        // The result is not tested: the link is added even when its template stays empty, and the
        // panel builder then logs and leaves out the panels of that position.
        GameMod::FindSceneTemplate(form.prefabLinks[i].panelPrefab, owner + " prefabLinks[" + std::to_string(i) + "]",
                                   link.panelPrefab);
        config->prefabLinks.push_back(std::move(link));
    }
    config->layoutingLinks = std::move(form.layoutingLinks);
    for (size_t i = 0; i < form.deviceSpecs.size(); ++i) {
        const auto& spec = form.deviceSpecs[i];
        MobileDeviceSpecs device{spec.mobileDeviceType, {spec.resolution[0], spec.resolution[1]}, nullptr};
        GameMod::FindSprite(spec.deviceFrame, owner + " deviceSpecs[" + std::to_string(i) + "]", device.deviceFrame);
        config->deviceSpecs.push_back(std::move(device));
    }
    GameMod::FindSceneTemplate(form.bannerCanvasPrefab, owner + " bannerCanvasPrefab", config->bannerCanvasPrefab);
    return config;
}

// A new global configuration; none without the member.
bool readGlobalConfig(const Value& section, std::shared_ptr<GlobalUIConfigurations>& out, std::string& why) {
    auto global = section.find("globalConfig");
    // Success with out still null; the caller takes that as "keep the present configuration".
    if (global == section.end()) return true;
    GlobalConfigForm form;
    GameMod::ContentItemList items;
    if (!readSection(*global, form, why, {"contentItems"}) || !checkGlobalForm(form, why) ||
        !GameMod::ReadContentItemList(*global, "contentItems", items, why)) {
        // Puts the outer member in front of the inner path, as in "globalConfig:
        // deviceSpecs[0].resolution: expected [width, height]".
        why = "globalConfig: " + why;
        return false;
    }
    out = globalConfigFrom(form);
    out->contentItems = std::move(items);
    return true;
}

// The named step; none without the member.
bool readStep(const Value& section, const StepByName& steps, std::shared_ptr<Common::SDKInitializationStep>& out,
              std::string& why) {
    auto it = section.find("initStep");
    if (it == section.end()) return true;
    // A value that is not a string is turned into its JSON text, so the number 5 is looked up, and
    // reported, as "5".
    std::string name = it->is_string() ? it->get<std::string>() : it->dump();
    // Without a lookup function a named step cannot be found, so a section with initStep is then
    // rejected, while one without it still passes.
    out = steps ? steps(name) : nullptr;
    if (!out) why = "initStep: no step \"" + name + "\"";
    return out != nullptr;
}

// The templates found, in the order of kTemplates (none for those not given or not found).
bool readTemplates(const Value& section, std::vector<Engine::Prefab>& out, std::string& why) {
    for (const auto& member : kTemplates) {
        Engine::Prefab prefab;
        if (!GameMod::ReadSceneTemplate(section, member.name, std::string(kOwner) + " " + member.name, prefab, why))
            return false;
        // Added even when empty, to keep the indexes in step with kTemplates.
        out.push_back(std::move(prefab));
    }
    return true;
}
}  // namespace

bool ReadUISettings(const Value& section, UISettings& settings, const StepByName& steps, std::string& why) {
    // The form starts with the current values, so a member that readSection does not set is
    // written back unchanged.
    SettingsForm form{settings.mobileDeviceType, settings.settingsName, settings.uiPopupItemIds,
                      settings.uiPanelItemsIds};
    // Names the members that SettingsForm lacks because the functions below read them separately.
    std::vector<std::string_view> extra{"initStep", "globalConfig"};
    for (const auto& member : kTemplates) extra.push_back(member.name);
    std::shared_ptr<Common::SDKInitializationStep> step;
    std::vector<Engine::Prefab> templates;
    std::shared_ptr<GlobalUIConfigurations> global;
    // The chain ends at the first failure, before any line that changes the settings, and why
    // keeps that failure's message.
    if (!readSection(section, form, why, extra) ||
        !inRange(form.mobileDeviceType, 2, "mobileDeviceType", kDeviceNames, why) ||
        !readStep(section, steps, step, why) || !readTemplates(section, templates, why) ||
        !readGlobalConfig(section, global, why))
        return false;
    settings.mobileDeviceType = form.mobileDeviceType;
    settings.settingsName = std::move(form.settingsName);
    settings.uiPopupItemIds = std::move(form.uiPopupItemIds);
    settings.uiPanelItemsIds = std::move(form.uiPanelItemsIds);
    if (step) settings._moduleInitializationStep = std::move(step);
    // An empty entry leaves the template set earlier in place, so a section can replace a template
    // but not clear it.
    for (size_t i = 0; i < templates.size(); ++i)
        if (templates[i]) (settings.*kTemplates[i].set)(std::move(templates[i]));
    // Replaced as a whole, not merged: links, device specs or a banner canvas left out of the new
    // globalConfig are not carried over from the old one.
    if (global) settings.globalConfig = std::move(global);
    return true;
}

}  // namespace Zelto::Modules::UI
