#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Zelto::Modules::GameMod {

// A detail record attached to a catalogue item.
struct ContentItemDetail {
    std::string itemDetailTag;
    virtual ~ContentItemDetail() = default;
};

// The shop category an item is listed under.
struct ShopCategoryDetail : ContentItemDetail {
    int32_t categoryId = 0;
};

// A catalogue item: id, name, kind tags and its detail records.
struct ZeltoContentItem {
    std::string itemName = "Test";
    int32_t itemID = -1;
    std::vector<std::string> itemTags;
    std::vector<std::shared_ptr<ContentItemDetail>> itemDetails;

    // The first detail of type D, or null.
    template <class D>
    std::shared_ptr<const D> GetDetail() const {
        for (const auto& d : itemDetails)
            if (auto typed = std::dynamic_pointer_cast<const D>(d)) return typed;
        return nullptr;
    }
};

}  // namespace Zelto::Modules::GameMod
