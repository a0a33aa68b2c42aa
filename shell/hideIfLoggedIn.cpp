/*
 * Checks the login only on enabling, so a later login does not hide an object already visible.
 */
#include "shell/hideIfLoggedIn.h"

#include "backend/FacebookManager.h"

void hideIfLoggedIn::OnEnable() {
    if (FacebookManager::usedFBLogin()) gameObject()->SetActive(false);
}
