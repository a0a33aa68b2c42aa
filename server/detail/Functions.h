#pragma once
// Internal: the table of server functions.
#include "server/detail/Context.h"

#include <string>
#include <vector>

namespace Server::detail {

// Answers the reply record's JSON; refuses with RequestError.
using Handler = std::string (*)(Ctx&, const Value& request);
// The key a reusable reply is kept under (what the reply depends on besides the store and the
// time); refuses a bad request as the handler would.
using ReuseKey = std::string (*)(const Value& request);

struct FunctionDef {
    const char* name;
    Handler handler;
    bool writes;                  // false: runs in a read transaction (and again in a write one if it must draw)
    ReuseKey reuseKey = nullptr;  // set when the handler may call Ctx::ReuseUntil
};

void AddDrawFunctions(std::vector<FunctionDef>& out);
void AddPlayerFunctions(std::vector<FunctionDef>& out);
void AddBonusFunctions(std::vector<FunctionDef>& out);
void AddFrameworkFunctions(std::vector<FunctionDef>& out);

}  // namespace Server::detail
