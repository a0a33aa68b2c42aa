#pragma once
// libcurl, loaded the first time a request leaves the machine: a run whose requests are all
// answered in-process never maps it, nor the TLS, name and authentication libraries it brings.
#include <curl/curl.h>
#include <string>

namespace Engine::detail {

// clang-format off
#define ENGINE_CURL_FUNCTIONS(F)                                                                       \
    F(curl_global_init) F(curl_easy_init) F(curl_easy_cleanup) F(curl_easy_reset) F(curl_easy_setopt)  \
    F(curl_easy_getinfo) F(curl_easy_strerror) F(curl_multi_init) F(curl_multi_cleanup)                \
    F(curl_multi_setopt) F(curl_multi_add_handle) F(curl_multi_remove_handle) F(curl_multi_perform)    \
    F(curl_multi_poll) F(curl_multi_wakeup) F(curl_multi_info_read) F(curl_slist_append)               \
    F(curl_slist_free_all) F(curl_strequal) F(curl_url) F(curl_url_set) F(curl_url_get) F(curl_url_cleanup) \
    F(curl_free)
// clang-format on

// The libcurl functions the HTTP transports and the address check call, by their curl names.
struct CurlLibrary {
#define ENGINE_CURL_POINTER(name) decltype(&::name) name = nullptr;
    ENGINE_CURL_FUNCTIONS(ENGINE_CURL_POINTER)
#undef ENGINE_CURL_POINTER
};

// Loads libcurl once ("libcurl.so.4") and runs its global initialisation; null with the reason
// when either fails (every call).
const CurlLibrary* LoadCurl(std::string* why = nullptr);

}  // namespace Engine::detail
