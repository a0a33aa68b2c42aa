/*
 * Loads libcurl at run time and fills a table of its functions, once per process; later calls
 * return the same table or the same failure.
 */
#include "engine/http/CurlLibrary.h"

#include <dlfcn.h>
#include <mutex>

namespace Engine::detail {

const CurlLibrary* LoadCurl(std::string* why) {
    static std::once_flag once;
    static CurlLibrary library;
    static std::string failure;
    // Concurrent first callers wait here until the load has finished, so the statics can be read
    // below without a lock. A failed load is not tried again.
    std::call_once(once, [] {
        void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);  // kept for the process
        if (!handle) {
            const char* e = dlerror();
            failure = std::string("libcurl cannot be loaded: ") + (e ? e : "unknown error");
            return;
        }
#define ENGINE_CURL_LOAD(name)                                                                                         \
    library.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));                                          \
    if (!library.name && failure.empty()) failure = "libcurl has no " #name;
        ENGINE_CURL_FUNCTIONS(ENGINE_CURL_LOAD)
#undef ENGINE_CURL_LOAD
        if (failure.empty() && library.curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            failure = "libcurl cannot be initialised";
    });
    if (!failure.empty()) {
        if (why) *why = failure;
        return nullptr;
    }
    return &library;
}

}  // namespace Engine::detail
