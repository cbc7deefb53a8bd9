#include "engine/core/Handle.hpp"

#include <vector>

namespace engine {

namespace {

struct Table {
    std::vector<std::uint32_t> generations{1};  // slot 0: reserved, never matches a default id
    std::vector<std::uint32_t> free;
    std::size_t live = 0;
};

// One table for the process: objects of every engine share it, as their ids never meet.
Table& table() {
    static Table t;
    return t;
}

}  // namespace

Handle::Handle() {
    Table& t = table();
    std::uint32_t slot;
    if (t.free.empty()) {
        slot = static_cast<std::uint32_t>(t.generations.size());
        t.generations.push_back(0);
    } else {
        slot = t.free.back();
        t.free.pop_back();
    }
    ++t.live;
    id_ = HandleId{slot, t.generations[slot]};
}

void Handle::release() {
    if (!held_) return;
    held_ = false;
    Table& t = table();
    ++t.generations[id_.slot];
    t.free.push_back(id_.slot);
    --t.live;
}

bool Handle::alive(HandleId id) {
    const Table& t = table();
    return id.slot != 0 && id.slot < t.generations.size() && t.generations[id.slot] == id.generation;
}

std::size_t Handle::live() { return table().live; }

}  // namespace engine
