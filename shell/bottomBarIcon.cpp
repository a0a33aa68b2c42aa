/*
 * Switches the tab's highlight and reports a press by object name, so renaming the object changes
 * what itemClicked receives.
 */
#include "shell/bottomBarIcon.h"

#include "shell/BottomBarController.h"

void bottomBarIcon::setActive() {
    if (active) active->SetActive(true);
}

void bottomBarIcon::setNotActive() {
    if (active) active->SetActive(false);
}

void bottomBarIcon::pressed() {
    if (controller) controller->itemClicked(gameObject()->name());
}
