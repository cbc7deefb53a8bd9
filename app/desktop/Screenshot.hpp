// Saves what the window shows: the frame's pixels as a PNG, and beside it a small JSON file with what
// was drawn (meshes, effects, UI items), so tests can tell a real frame from an empty one.
#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

namespace desktop {

// Reads the current back buffer (call after drawing, before swapping). Throws std::runtime_error
// naming the file when it cannot be written.
void saveScreenshot(const std::filesystem::path& png, int pixelWidth, int pixelHeight);
// "<png without .png>.json".
std::filesystem::path sidecarPath(const std::filesystem::path& png);
void saveSidecar(const std::filesystem::path& png, const nlohmann::json& stats);

}  // namespace desktop
