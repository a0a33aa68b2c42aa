/*
 * Chains two backend calls: an account check, then, when no account is found and the caller allows
 * it, a merge that names the social id, this device's identifier and the e-mail. Run returns at
 * once, and the rest happens in reply callbacks that work on their own copy of the settings.
 */
#include "backend/AccountUpgrade.h"

#include "backend/AWS.h"
#include "shell/PopupsManager.h"

#include "wire/backend/AccountRecords.h"

#include "engine/Debug.h"
#include "engine/Device.h"

namespace {

void showError() {
    if (PopupsManager::instance) PopupsManager::instance->showError();
}

void hideLoading() {
    if (PopupsManager::instance) PopupsManager::instance->hideLoading();
}

}  // namespace

void AccountUpgrade::Run() const {
    if (loadingPopupFirst && PopupsManager::instance)
        PopupsManager::instance->showLoading(false, PopupsManager::DefaultLoadingText);
    if (!AWS::Instance) {
        Engine::Debug::LogError("[LOGIN] no backend client for the account check");
        showError();
        return;
    }
    // Replies arrive after Run has returned, when the caller's object may be gone (the Apple login
    // builds it as a local), so the callbacks capture this copy instead of the this pointer.
    AccountUpgrade u = *this;
    AWS::Instance->CallLambdaFunctionWithTypedCallback<FacebookManagerRecords::CheckAccountResponse>(
        checkFunction, FacebookManagerRecords::CheckAccountRequest{socialId},
        [u](const AWS::ErrorText& error, const FacebookManagerRecords::CheckAccountResponse& reply) {
            // Must come before accountFound is read: with an error the reply is just default-built
            // and could pass for "no account", starting a merge.
            if (AWS::IsError(error)) {
                showError();
                return;
            }
            if (reply.accountFound) {
                // Loading goes down before onSocialAccount, since that callback may open a loading
                // popup of its own, as the Apple login's does.
                hideLoading();
                if (auto* popup = u.accountFoundPopup.get()) popup->SetActive(true);
                if (u.onSocialAccount) u.onSocialAccount();
                return;
            }
            // An unset mayMerge counts as consent. It is asked here, not at the start, so it
            // judges the state after the check's reply.
            if (u.mayMerge && !u.mayMerge()) {
                showError();
                return;
            }
            if (!AWS::Instance) return;
            FacebookManagerRecords::MergeAccountRequest merge{u.socialId, Engine::Device::deviceUniqueIdentifier(),
                                                              u.email};
            AWS::Instance->CallLambdaFunctionWithCallback(u.mergeFunction, merge,
                                                          [u](const AWS::ErrorText& mergeError) {
                                                              if (AWS::IsError(mergeError)) {
                                                                  showError();
                                                                  return;
                                                              }
                                                              hideLoading();
                                                              if (u.onSocialAccount) u.onSocialAccount();
                                                          });
        });
}
