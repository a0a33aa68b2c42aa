/*
 * Copies contact points into the caller's buffer, stopping when either the buffer or the contacts
 * run out.
 */
#include "engine/physics/Collision2D.h"

#include <algorithm>

namespace Engine {

int Collision2D::GetContacts(std::span<ContactPoint2D> out) const {
    size_t n = std::min(out.size(), contacts.size());
    std::copy_n(contacts.begin(), n, out.begin());
    return static_cast<int>(n);
}

}  // namespace Engine
