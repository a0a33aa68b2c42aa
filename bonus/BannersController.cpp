#include "bonus/BannersController.h"

void BannersController::hideBanners() {
    lastShown.clear();
    auto* list = drawsList.get();
    if (!list) return;
    // The cards sit at the top of the list: the promo card first, the cross-promotion card beside it.
    for (int i = 0; i < list->childCount() && i < 2; ++i) {
        auto* child = list->GetChild(i);
        if (child->name() == PromoCardName || child->name() == CrossPromoCardName) Engine::Destroy(child);
    }
}
