/*
 * Hides one open page per call, the FAQ first.
 */
#include "shell/BackButtonTC.h"

void BackButtonTC::goback() {
    if (_faqs && _faqs->activeSelf()) _faqs->SetActive(false);
    else if (_tcs && _tcs->activeSelf()) _tcs->SetActive(false);
}
