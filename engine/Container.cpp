/*
 * Does the untyped work behind the header's templates: lookup, construction on first use and
 * removal by group, all keyed by type_index.
 */
#include "engine/Container.h"

namespace Engine {

void Container::bind(std::type_index type, Entry entry) {
    auto it = entries.find(type);
    if (it != entries.end() && it->second.owner) unbind(type);  // a settings type takes its interfaces along
    entries.insert_or_assign(type, std::move(entry));
}

void Container::unbind(std::type_index type) {
    auto it = entries.find(type);
    if (it == entries.end()) return;
    // Read before the erase frees the entry. An interface counts as group 0 here, so unbinding it
    // alone leaves its settings type bound.
    unsigned group = it->second.owner ? it->second.group : 0;
    entries.erase(it);
    if (group == 0) return;
    for (auto e = entries.begin(); e != entries.end();) e = e->second.group == group ? entries.erase(e) : std::next(e);
}

std::shared_ptr<void> Container::resolve(std::type_index type) {
    auto it = entries.find(type);
    if (it == entries.end()) return nullptr;
    if (it->second.instance || !it->second.make) return it->second.instance;
    // A copy, because make may rebind this type and destroy the stored function while it runs.
    auto make = it->second.make;
    auto made = make();  // may resolve other types, so `it` is looked up again
    it = entries.find(type);
    if (it == entries.end()) return made;
    // If make already led to an instance being stored, that one is kept, so callers share it.
    if (!it->second.instance) it->second.instance = std::move(made);
    return it->second.instance;
}

}  // namespace Engine
