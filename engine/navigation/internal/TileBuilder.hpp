// Internal to engine/navigation: the Recast pipeline that turns the boxes over one tile into Detour
// tile data. Pure: a tile's result depends only on the settings and the shapes given, so tiles may be
// built on worker threads and still come out the same every run.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Vec3.hpp"
#include "engine/navigation/NavSettings.hpp"
#include "engine/navigation/internal/NavShape.hpp"

namespace engine {

// Detour tile bytes (allocated by Detour, freed with it unless handed to a mesh).
class TileData {
public:
    TileData() = default;
    TileData(unsigned char* bytes, int size) : bytes_(bytes), size_(size) {}
    TileData(TileData&& other) noexcept : bytes_(other.bytes_), size_(other.size_) { other.bytes_ = nullptr; }
    TileData& operator=(TileData&& other) noexcept;
    TileData(const TileData&) = delete;
    TileData& operator=(const TileData&) = delete;
    ~TileData();

    bool empty() const { return bytes_ == nullptr; }
    int size() const { return size_; }
    unsigned char* bytes() const { return bytes_; }
    // The caller (a mesh that frees tile data) owns the bytes now.
    unsigned char* release() {
        unsigned char* b = bytes_;
        bytes_ = nullptr;
        return b;
    }

private:
    unsigned char* bytes_ = nullptr;
    int size_ = 0;
};

struct TileResult {
    TileData data;  // empty when nothing walkable lies on the tile
    int polys = 0;
    std::string error;  // Recast's complaint, when the tile failed
};

class TileBuilder {
public:
    explicit TileBuilder(const NavSettings& settings);

    const NavSettings& settings() const { return settings_; }
    float tileWorldSize() const { return static_cast<float>(settings_.tileSize) * settings_.cellSize; }
    // Geometry this far outside a tile still shapes it (the carving by the agent radius crosses tiles).
    float borderWorldSize() const { return static_cast<float>(borderCells_) * settings_.cellSize; }
    // The x-z area a tile's build reads, border included.
    void readBounds(int tx, int tz, Vec3& lo, Vec3& hi) const;

    // `shapes` are the boxes overlapping the tile's read bounds, in a fixed order.
    TileResult build(int tx, int tz, const std::vector<const NavShape*>& shapes) const;

private:
    NavSettings settings_;
    int walkableHeight_;
    int walkableClimb_;
    int walkableRadius_;
    int borderCells_;
};

}  // namespace engine
