#pragma once
// The pictures the framework's own catalogue names: placeholder art for its currency, shop
// category, items and ribbon, registered unless a game has registered a picture of that name.

namespace Zelto::Modules::GameEconomics {

void RegisterCatalogueArt();

}  // namespace Zelto::Modules::GameEconomics
