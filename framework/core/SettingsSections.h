#pragma once
// Reading the sections of a game's framework settings text into records: members are checked by
// name, and the first one that cannot be read is named in the reason.
#include "engine/Json.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace Zelto::Common::Settings {

struct FieldNames {
    std::vector<std::string_view> names;
    template <class F>
    void operator()(const char* name, F&) {
        names.push_back(name);
    }
};

// The first member of obj that is neither a field of the record nor one of `extra`; "" when none.
template <class Record>
std::string unknownMember(const Engine::Json::Value& obj, Record& record,
                          const std::vector<std::string_view>& extra = {}) {
    FieldNames fields{{extra.begin(), extra.end()}};
    RecordVisit(record, fields);
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (std::find(fields.names.begin(), fields.names.end(), it.key()) == fields.names.end()) return it.key();
    return "";
}

// Reads an object's members into the record's fields; the members named in `extra` are left to
// the caller. False, with the reason, for anything else than such an object.
template <class Record>
bool readSection(const Engine::Json::Value& section, Record& record, std::string& why,
                 const std::vector<std::string_view>& extra = {}) {
    if (!section.is_object()) {
        why = "expected an object";
        return false;
    }
    if (auto unknown = unknownMember(section, record, extra); !unknown.empty()) {
        why = "unknown member '" + unknown + "'";
        return false;
    }
    Engine::Json::Value fields = section;
    for (auto name : extra) fields.erase(std::string(name));
    return Engine::Json::FromValue(fields, record, &why);
}

}  // namespace Zelto::Common::Settings
