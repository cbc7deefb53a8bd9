/*
 * Reads the back buffer as RGB bytes, flips the rows in place and writes a PNG; the drawing counts
 * go to a JSON file of the same stem.
 */
#include "app/desktop/Screenshot.hpp"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <vector>

#include <stb_image_write.h>

#include "app/desktop/gl/Gl.hpp"

namespace desktop {

void saveScreenshot(const std::filesystem::path& png, int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 3);
    // GL pads rows to 4 bytes by default: at width 541 a 1623-byte row would take 1624 and overrun
    // the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows start at the bottom, PNG's at the top.
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint8_t> swap(row);
    // An odd middle row stays put: of 5 rows, 0 swaps with 4 and 1 with 3.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = pixels.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = pixels.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    if (png.has_parent_path()) std::filesystem::create_directories(png.parent_path());
    if (!stbi_write_png(png.c_str(), width, height, 3, pixels.data(), static_cast<int>(row)))
        throw std::runtime_error(png.string() + ": cannot write the screenshot");
}

std::filesystem::path sidecarPath(const std::filesystem::path& png) {
    std::filesystem::path out = png;
    out.replace_extension(".json");
    return out;
}

// Creates no directory, so the PNG's folder must already exist.
void saveSidecar(const std::filesystem::path& png, const nlohmann::json& stats) {
    std::filesystem::path file = sidecarPath(png);
    std::ofstream out(file);
    out << stats.dump(2) << '\n';
    // A failed open leaves the stream failed, so this one test covers opening too.
    if (!out) throw std::runtime_error(file.string() + ": cannot write the screenshot's drawing counts");
}

}  // namespace desktop
