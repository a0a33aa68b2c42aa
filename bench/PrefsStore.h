#pragma once
// A benchmark's own player-prefs store in a temporary folder, removed at the end.
#include "engine/PlayerPrefs.h"

#include <filesystem>
#include <string>
#include <unistd.h>

struct PrefsStore {
    std::string dir = (std::filesystem::temp_directory_path() / ("ml-bench-" + std::to_string(getpid()))).string();
    PrefsStore() {
        std::filesystem::create_directories(dir);
        Engine::PlayerPrefs::Open(dir + "/prefs.db");
    }
    void Reopen() {
        Engine::PlayerPrefs::Close();
        Engine::PlayerPrefs::Open(dir + "/prefs.db");
    }
    ~PrefsStore() {
        Engine::PlayerPrefs::Close();
        std::filesystem::remove_all(dir);
    }
};
