// The JSON record reader on any text: a record or an error, never a crash, and the direct reader
// and the value tree agree on the outcome, the error and the record.
#include "wire/backend/AWSRecords.h"
#include "wire/draws/GameRulesRecords.h"
#include "wire/draws/LinesRecords.h"

#include "engine/Json.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

template <class T>
void readBothWays(std::string_view text) {
    namespace Json = Engine::Json;
    T direct, tree;
    std::string directError, treeError;
    bool directOk = Json::FromJson(text, direct, &directError);
    Json::Value value;
    bool treeOk = Json::Parse(text, value, &treeError) && Json::FromValue(value, tree, &treeError);
    if (directOk != treeOk || directError != treeError) std::abort();
    if (directOk && Json::ToJson(direct) != Json::ToJson(tree)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    readBothWays<LinesManagerRecords::GetStateResponse>(text);
    readBothWays<GameRulesResponse>(text);
    readBothWays<std::vector<AWSRecords::EventInfo>>(text);
    return 0;
}
