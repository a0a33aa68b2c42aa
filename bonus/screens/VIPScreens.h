#pragma once
// The objects VIPController draws: the header buttons (the VIP button of the draws and lines headers
// and the no-ads button), the lines page's VIP offer, the side menu's VIP badge, the dimmed lucky-
// lines and auto-lines buttons, and the popups: VIP only (with its subscribe button), the VIP bonus,
// the VIP confirmation and the no-ads panel. Each builder hands what it makes to the scene's
// VIPController, where there is one (it is built before the lobby and the popups).
#include "engine/Math.h"
#include "engine/Object.h"

class PopupsManager;

namespace VIPScreens {

// headerButtonsLayout_draws, at the header's left, with VIPButton_draws and noAdsHeaderButton.
void DrawsHeaderButtons(Engine::GameObject* header);
// headerButtonsLayout_lines, between the lines header's logo and its texts, with VIPButton_lines.
void LinesHeaderButtons(Engine::GameObject* header);
// vipBanner at the foot of the lines page: opens the VIP popup.
void LinesBanner(Engine::GameObject* page);
// The canvas groups that dim the two VIP buttons for a player who is not VIP.
void AutoLinesGroup(Engine::GameObject* autoLinesButton);
void LuckyLinesGroup(Engine::GameObject* luckyLinesButton);
// profileVIP at that place of the side menu's list.
void ProfileBadge(Engine::GameObject* list, Engine::Vector2 position);
// The VIP popup (the host's vipPopup) and the VIP bonus, confirmation and no-ads popups, bottom to
// top; the screenshot share is the ShareScript on parent.
void BuildVIPPopups(Engine::GameObject* parent, PopupsManager* host);

}  // namespace VIPScreens
