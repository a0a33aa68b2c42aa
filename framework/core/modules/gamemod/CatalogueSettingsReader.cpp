/*
 * Reads the game-mod and economy sections of the JSON settings into content items, rewards and
 * payout data. A content item's own fields are read first, then each of its details goes to the
 * reader that kinds() holds for its kind name. A failing reader returns null or false with a
 * reason in why, and readItem and readList put their own path in front of it on the way up. A
 * picture or scene template that is named but does not exist is only logged, and the rest is still
 * read.
 */
#include "framework/core/modules/gamemod/CatalogueSettingsReader.h"

#include "framework/core/SettingsSections.h"
#include "framework/ui/economy/CatalogueArt.h"

#include "engine/Debug.h"
#include "engine/Scene.h"

#include <functional>
#include <initializer_list>
#include <memory>

namespace Engine {
JSON_RECORD(RectOffset, left, right, top, bottom)
}  // namespace Engine

namespace Zelto::Modules::GameMod {

// The records leave out what is read by name or element by element: the pictures of icons, ribbons
// and rewards, the prefab of PrefabDetail, and the item and reward lists of GameModSettings. The
// readers below pass those members to readSection as extra names and read them separately.
JSON_RECORD(AmountDetail, itemDetailTag, defaultAmount, minAmount, maxAmount)
JSON_RECORD(AvailabilityRule, ruleType, ruleValue)
JSON_RECORD(AvailabilityDetail, itemDetailTag, rules)
JSON_RECORD(DefaultItemDetail, itemDetailTag, isDefaultItem)
JSON_RECORD(IconDetail, itemDetailTag)
JSON_RECORD(PackageContent, itemId, amount)
JSON_RECORD(PackageDetail, itemDetailTag, items)
JSON_RECORD(PrefabDetail, itemDetailTag)
JSON_RECORD(PriceDetail, itemDetailTag, amount, priceTypeId)
JSON_RECORD(RewardDetail, itemDetailTag, rewardedItemName)
JSON_RECORD(RibbonDetail, itemDetailTag, text)
JSON_RECORD(ShopCategoryDetail, itemDetailTag, categoryId)
JSON_RECORD(UIInfoDetail, itemDetailTag, title, description, tooltip)
JSON_RECORD(UIPanelDetail, itemDetailTag, contentPrefabs, panelPosition, startPercentage, endPercentage, visibleStates,
            childAlignment, padding, spacing)
JSON_RECORD(UIPopupDetail, itemDetailTag, title, message, confirmationButtonText)
JSON_RECORD(UnlockRule, unlockRuleType, ruleItemId, ruleItemAmount)
JSON_RECORD(UnlockDetail, itemDetailTag, rules)
JSON_RECORD(RewardContentItem, itemName, itemID, group, rewardType, rewardItemID)
JSON_RECORD(PayoutContentItem, itemName, itemID, group, rewardID, weight, minAmount, maxAmount, unitValue)
JSON_RECORD(GameModSettings, lastItemId, retryScreenWaitingSeconds, rewardMultiplierAfterAdWatch, askAppReviewInHours)

namespace {
using Common::Settings::readSection;
using Engine::Json::Value;
constexpr char kLogTag[] = "[GAME MOD] ";

// An item's fields as the settings name them (its details are read one by one).
struct ItemForm {
    std::string itemName = "Test";
    int32_t itemID = -1;
    std::vector<std::string> itemTags;
};
JSON_RECORD(ItemForm, itemName, itemID, itemTags)

bool inRange(int32_t value, int32_t last) { return value >= 0 && value <= last; }

// An enum can hold any number of its underlying type, so a value from the settings is checked
// before it is accepted. last is included: with last 2, the values 0 to 2 pass, while -1 and 3 set
// why to the path and the expected names.
template <class E>
bool checkRange(E value, int32_t last, const std::string& path, const std::string& names, std::string& why) {
    if (inRange(static_cast<int32_t>(value), last)) return true;
    why = path + ": expected " + names;
    return false;
}

// False only when the member holds something other than a name or null. An unknown picture is
// logged under the tag and owner and still gives true.
bool readSprite(const Value& obj, const char* member, const std::string& owner, Engine::SpritePtr& sprite,
                std::string& why) {
    return ReadSprite(obj, member, kLogTag + owner, sprite, why);
}

using DetailReader = std::function<DetailPtr(const Value&, const std::string& owner, std::string& why)>;

struct DetailKind {
    const char* name;
    DetailReader read;
};

// The detail member has already been used by readDetail, so it is passed to readSection along with
// the extra members that the calling reader handles itself. Null, with the reason in why, when the
// fields cannot be read.
template <class D>
std::shared_ptr<D> readFields(const Value& v, std::string& why, std::initializer_list<std::string_view> extra = {}) {
    std::vector<std::string_view> members{"detail"};
    members.insert(members.end(), extra.begin(), extra.end());
    auto detail = std::make_shared<D>();
    return readSection(v, *detail, why, members) ? detail : nullptr;
}

// For kinds whose fields readSection reads alone; the owner is unused because nothing is looked up
// by name.
template <class D>
DetailKind plain() {
    return {D::kTypeName,
            [](const Value& v, const std::string&, std::string& why) -> DetailPtr { return readFields<D>(v, why); }};
}

// Reads the fields, then the picture by name. An unknown picture leaves the sprite unset by this
// reader but keeps the detail; bad fields or an itemIcon that is not a name refuse it.
DetailKind iconKind() {
    return {IconDetail::kTypeName, [](const Value& v, const std::string& owner, std::string& why) -> DetailPtr {
                auto d = readFields<IconDetail>(v, why, {"itemIcon"});
                return d && readSprite(v, "itemIcon", owner, d->itemIcon, why) ? d : nullptr;
            }};
}

DetailKind ribbonKind() {
    return {RibbonDetail::kTypeName, [](const Value& v, const std::string& owner, std::string& why) -> DetailPtr {
                auto d = readFields<RibbonDetail>(v, why, {"icon"});
                return d && readSprite(v, "icon", owner, d->icon, why) ? d : nullptr;
            }};
}

DetailKind prefabKind() {
    return {PrefabDetail::kTypeName, [](const Value& v, const std::string& owner, std::string& why) -> DetailPtr {
                auto d = readFields<PrefabDetail>(v, why, {"prefab"});
                return d && ReadSceneTemplate(v, "prefab", kLogTag + owner, d->prefab, why) ? d : nullptr;
            }};
}

DetailKind availabilityKind() {
    return {AvailabilityDetail::kTypeName, [](const Value& v, const std::string&, std::string& why) -> DetailPtr {
                auto d = readFields<AvailabilityDetail>(v, why);
                if (!d) return nullptr;
                // The index goes into the path: a second rule of type 3 gives "rules[1].ruleType:
                // expected 0 (TimeLimited) to 2 (Instant)". readItem and readList then add theirs
                // in front, such as "contentItems[4]: itemDetails[0]: ".
                for (size_t i = 0; i < d->rules.size(); ++i)
                    if (!checkRange(d->rules[i].ruleType, 2, "rules[" + std::to_string(i) + "].ruleType",
                                    "0 (TimeLimited) to 2 (Instant)", why))
                        return nullptr;
                return d;
            }};
}

DetailKind unlockKind() {
    return {UnlockDetail::kTypeName, [](const Value& v, const std::string&, std::string& why) -> DetailPtr {
                auto d = readFields<UnlockDetail>(v, why);
                if (!d) return nullptr;
                for (size_t i = 0; i < d->rules.size(); ++i)
                    if (!checkRange(d->rules[i].unlockRuleType, 7, "rules[" + std::to_string(i) + "].unlockRuleType",
                                    "0 (RequireInventoryItem) to 7 (ComingSoon)", why))
                        return nullptr;
                return d;
            }};
}

DetailKind panelKind() {
    return {UIPanelDetail::kTypeName, [](const Value& v, const std::string&, std::string& why) -> DetailPtr {
                auto d = readFields<UIPanelDetail>(v, why);
                // The null test must stay first, since the checks after it read through d. The
                // first failure ends the chain, so why names one member.
                if (!d || !checkRange(d->panelPosition, 5, "panelPosition", "0 (Top) to 5 (Zoom)", why) ||
                    !checkRange(d->childAlignment, 8, "childAlignment", "0 (UpperLeft) to 8 (LowerRight)", why))
                    return nullptr;
                for (size_t i = 0; i < d->visibleStates.size(); ++i)
                    if (!checkRange(d->visibleStates[i], 5, "visibleStates[" + std::to_string(i) + "]",
                                    "0 (Start) to 5 (GameOverVictory)", why))
                        return nullptr;
                return d;
            }};
}

// The one table of detail kinds, built on first use. A new kind needs its JSON record above and an
// entry here. The order is also that of DetailKindNames() and of the list in the unknown-kind
// message.
const std::vector<DetailKind>& kinds() {
    static const std::vector<DetailKind> k = {
        plain<AmountDetail>(),
        availabilityKind(),
        plain<DefaultItemDetail>(),
        iconKind(),
        plain<PackageDetail>(),
        prefabKind(),
        plain<PriceDetail>(),
        plain<RewardDetail>(),
        ribbonKind(),
        plain<ShopCategoryDetail>(),
        plain<UIInfoDetail>(),
        panelKind(),
        plain<UIPopupDetail>(),
        unlockKind(),
    };
    return k;
}

DetailPtr readDetail(const Value& v, const ZeltoContentItem& item, std::string& why) {
    auto kind = v.is_object() ? v.find("detail") : v.end();
    if (kind == v.end() || !kind->is_string()) {
        why = v.is_object() ? "detail: expected the detail kind's name" : "expected an object";
        return nullptr;
    }
    const auto name = kind->get<std::string>();
    for (const auto& k : kinds()) {
        if (name != k.name) continue;
        // The tag is read ahead of the other fields because the detail's name is built from it,
        // and that name goes into the owner text the reader logs with. A tag that is not text
        // counts as empty here.
        std::string tag;
        if (auto t = v.find("itemDetailTag"); t != v.end() && t->is_string()) tag = t->get<std::string>();
        const std::string detailName = ContentItemUtility::DetailName(item, tag, k.name);
        auto detail = k.read(v, item.ToString() + ", detail " + detailName, why);
        if (detail) detail->name = detailName;
        return detail;
    }
    std::string known;
    for (const auto& k : kinds()) known += (known.empty() ? "" : ", ") + std::string(k.name);
    why = "detail: no detail kind named " + name + " (" + known + ")";
    return nullptr;
}

// Reads the plain fields into a form, creates the item from its ID and name, then appends the
// details in the order of the settings. One bad detail fails the whole item.
ContentItemPtr readItem(const Value& v, std::string& why) {
    ItemForm form;
    if (!readSection(v, form, why, {"itemDetails"})) return nullptr;
    auto item = ContentItemUtility::CreateContentItem(form.itemID, form.itemName);
    *item->itemTags = std::move(form.itemTags);
    auto details = v.find("itemDetails");
    // A missing or null itemDetails means an item without details, not an error.
    if (details == v.end() || details->is_null()) return item;
    if (!details->is_array()) {
        why = "itemDetails: expected an array";
        return nullptr;
    }
    for (size_t i = 0; i < details->size(); ++i) {
        auto detail = readDetail((*details)[i], *item, why);
        if (!detail) {
            why = "itemDetails[" + std::to_string(i) + "]: " + why;
            return nullptr;
        }
        item->itemDetails.push_back(std::move(detail));
    }
    return item;
}

// Each element of the member's array through read; false, with the element's path, at the first that fails.
template <class T, class Read>
bool readList(const Value& section, const char* member, std::vector<T>& out, std::string& why, Read read) {
    auto list = section.find(member);
    // Without the member the current list stays. An empty array replaces it with an empty list,
    // and null is refused as not an array.
    if (list == section.end()) return true;
    if (!list->is_array()) {
        why = std::string(member) + ": expected an array";
        return false;
    }
    // Gathered apart and moved over at the end, so a bad element leaves out as it was.
    std::vector<T> read_;
    for (size_t i = 0; i < list->size(); ++i) {
        T element{};
        if (!read((*list)[i], element, why)) {
            why = std::string(member) + "[" + std::to_string(i) + "]: " + why;
            return false;
        }
        read_.push_back(std::move(element));
    }
    out = std::move(read_);
    return true;
}
}  // namespace

namespace {
// A named thing through `lookup` (false when it does not exist, which is logged after `owner`);
// false for "".
template <class T, class Lookup>
bool findNamed(const std::string& name, const std::string& owner, const char* what, T& out, Lookup lookup) {
    // An empty name means that nothing was named, so it is not logged.
    if (name.empty()) return false;
    if (lookup(name, out)) return true;
    Engine::Debug::LogError(owner + ": the " + what + " \"" + name + "\" does not exist; it is left out.");
    return false;
}
}  // namespace

bool FindSprite(const std::string& name, const std::string& owner, Engine::SpritePtr& sprite) {
    return findNamed(name, owner, "picture", sprite, [](const std::string& n, Engine::SpritePtr& out) {
        if (!Engine::Sprites::Has(n)) return false;
        out = Engine::Sprites::Get(n);
        return true;
    });
}

bool FindSceneTemplate(const std::string& name, const std::string& owner, Engine::Prefab& prefab) {
    return findNamed(name, owner, "scene template", prefab, [](const std::string& n, Engine::Prefab& out) {
        // Load gives a pointer that is null for an unknown name. The caller gets a copy of the
        // template, not the pointer.
        const auto* found = Engine::Resources::Load(n);
        if (found) out = *found;
        return found != nullptr;
    });
}

namespace {
// The name held by the object's member: "" without the member (or null); false for a value that
// is not a name.
bool nameOf(const Value& obj, const char* member, const char* what, std::string& name, std::string& why) {
    auto it = obj.find(member);
    // The name stays empty here, and findNamed then returns false without a log.
    if (it == obj.end() || it->is_null()) return true;
    if (!it->is_string()) {
        why = std::string(member) + ": expected a " + what;
        return false;
    }
    name = it->get<std::string>();
    return true;
}
}  // namespace

bool ReadSprite(const Value& obj, const char* member, const std::string& owner, Engine::SpritePtr& sprite,
                std::string& why) {
    std::string name;
    if (!nameOf(obj, member, "sprite name", name, why)) return false;
    // The result is not used: an unknown picture is already logged and does not refuse the
    // settings that name it.
    FindSprite(name, owner, sprite);
    return true;
}

bool ReadSceneTemplate(const Value& obj, const char* member, const std::string& owner, Engine::Prefab& prefab,
                       std::string& why) {
    std::string name;
    if (!nameOf(obj, member, "resource name", name, why)) return false;
    FindSceneTemplate(name, owner, prefab);
    return true;
}

bool ReadContentItemList(const Value& section, const char* member, ContentItemList& items, std::string& why) {
    auto item = [](const Value& v, ContentItemPtr& out, std::string& w) { return (out = readItem(v, w)) != nullptr; };
    return readList(section, member, items, why, item);
}

const std::vector<std::string>& DetailKindNames() {
    // Built once from kinds(), so the names cannot differ from those readDetail accepts.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& k : kinds()) n.push_back(k.name);
        return n;
    }();
    return names;
}

bool ReadGameModSettings(const Value& section, GameModSettings& settings, std::string& why) {
    // Comes before the reads below, because they look pictures up by name at once and log the ones
    // that are not there.
    GameEconomics::RegisterCatalogueArt();
    // The two lists are read by their own calls below. Settings are filled step by step, so after
    // false they may already hold part of the section.
    if (!readSection(section, settings, why, {"contentItems", "rewards"})) return false;
    if (!ReadContentItemList(section, "contentItems", settings.contentItems, why)) return false;
    // The fields come first, since the owner text for the picture's log is built from them by
    // ToString().
    auto reward = [](const Value& v, RewardContentItem& out, std::string& w) {
        return readSection(v, out, w, {"rewardItemSprite"}) &&
               checkRange(out.rewardType, 1, "rewardType", "0 (Currency) or 1 (InventoryItem)", w) &&
               readSprite(v, "rewardItemSprite", "the reward " + out.ToString(), out.rewardItemSprite, w);
    };
    return readList(section, "rewards", settings.rewards, why, reward);
}

}  // namespace Zelto::Modules::GameMod

namespace Zelto::Modules::GameEconomics {

JSON_RECORD(GameEconomicsSettings, payoutContentItems, allPayoutSpecs)

bool ReadGameEconomicsSettings(const Engine::Json::Value& section, GameEconomicsSettings& settings, std::string& why) {
    // Read into a separate object that starts from the current lists, so a failure at any step
    // leaves settings unchanged. Only the two lists are moved back; anything else settings holds
    // is untouched.
    GameEconomicsSettings read;
    read.payoutContentItems = settings.payoutContentItems;
    read.allPayoutSpecs = settings.allPayoutSpecs;
    if (!Common::Settings::readSection(section, read, why)) return false;
    const auto& specs = read.allPayoutSpecs;
    // One specification with a draw mode outside 0 to 2 refuses the whole section, and why gives
    // its index.
    for (size_t i = 0; i < specs.size(); ++i)
        if (!GameMod::checkRange(specs[i].drawMode, 2, "allPayoutSpecs[" + std::to_string(i) + "].drawMode",
                                 "0 (FullRandom) to 2 (TargetedValue)", why))
            return false;
    settings.payoutContentItems = std::move(read.payoutContentItems);
    settings.allPayoutSpecs = std::move(read.allPayoutSpecs);
    return true;
}

}  // namespace Zelto::Modules::GameEconomics
