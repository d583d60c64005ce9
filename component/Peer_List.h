// The peers a component talks to on its bus (its default inputs or outputs), kept in a plain
// vector so that bus loops iterate it directly. These helpers give the connect, disconnect and
// indexed look-up that several components share; each passes in its own answer codes.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "component/Component.h"

namespace Peer_List {

// The peer at Index, or nullptr when Index is outside the list.
inline TComponent* At(const std::vector<TComponent*>& Peers, int32_t Index) {
    return Index >= 0 && size_t(Index) < Peers.size() ? Peers[size_t(Index)] : nullptr;
}

inline bool Contains(const std::vector<TComponent*>& Peers, TComponent* Component) {
    return std::find(Peers.begin(), Peers.end(), Component) != Peers.end();
}

// Adds Component (not again if it is already there when Once is set). Invalid for nullptr.
inline tUEC Add(std::vector<TComponent*>& Peers, TComponent* Component, bool Once, tUEC Success,
                tUEC Invalid) {
    if (Component == nullptr) return Invalid;
    if (!Once || !Contains(Peers, Component)) Peers.push_back(Component);
    return Success;
}

// Removes the first entry of Component. Not_Found for nullptr or a component not in the list.
inline tUEC Remove_First(std::vector<TComponent*>& Peers, TComponent* Component, tUEC Success,
                         tUEC Not_Found) {
    const auto Found = std::find(Peers.begin(), Peers.end(), Component);
    if (Component == nullptr || Found == Peers.end()) return Not_Found;
    Peers.erase(Found);
    return Success;
}

} // namespace Peer_List
