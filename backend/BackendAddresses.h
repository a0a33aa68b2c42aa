#pragma once
// Where the game finds its backend's static files and endpoints: the status files
// ("config{version}.json") and the banner file, the information text, and the host of
// "/live/time" and "/live/geo". The embedded backend answers the defaults in-process (the ".invalid"
// hosts never resolve, so nothing unrouted leaves the machine); a backend process serves them all
// under its own address.
#include <string>
#include <vector>

struct BackendAddresses {
    std::string configURL = "https://status.trevolo.invalid/";    // status files and the banner file; ends in "/"
    std::string contentURL = "https://content.trevolo.invalid/";  // "ZOZInfo.csv"; ends in "/"
    std::string liveHost = "https://live.trevolo.invalid";        // "/live/time" and "/live/geo" below it

    // Every base address, for routing.
    std::vector<std::string> All() const { return {configURL, contentURL, liveHost}; }

    // Every address under a backend process's own base address ("http://127.0.0.1:8080").
    static BackendAddresses ForServer(std::string base) {
        while (!base.empty() && base.back() == '/') base.pop_back();
        return {base + "/", base + "/", base};
    }
};
