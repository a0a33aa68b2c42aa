#include "framework/measurement/AnalyticsAdaptor.h"

#include <algorithm>
#include <cctype>

namespace Zelto::Modules::Analytics {

namespace {
TextPairs::iterator find(TextPairs& pairs, const std::string& key) {
    return std::find_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == key; });
}
}  // namespace

void PutPair(TextPairs& pairs, std::string key, std::string value) {
    if (auto it = find(pairs, key); it != pairs.end()) it->second = std::move(value);
    else pairs.emplace_back(std::move(key), std::move(value));
}

bool AddPair(TextPairs& pairs, std::string key, std::string value) {
    if (find(pairs, key) != pairs.end()) return false;
    pairs.emplace_back(std::move(key), std::move(value));
    return true;
}

std::optional<bool> ReadFlag(std::string_view text) {
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    auto is = [&](std::string_view word) {
        return text.size() == word.size() && std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == b;
               });
    };
    if (is("true")) return true;
    if (is("false")) return false;
    return std::nullopt;
}

}  // namespace Zelto::Modules::Analytics
