// Recorded sessions: everything a desktop session fed the game (its seed, scene and starting save, the
// length of every frame, every touch, the ad overlay's buttons, the inspector's edits) in a small file
// of JSON lines, so that the headless runner or the desktop can play the same session again exactly.
// A bug report becomes a file.
//
//   {"replay": 1, "seed": 1, "scene": "0", "screen": [540, 960], "viewer": "watch_to_end", "prefs": {...}}
//   {"f": 0.016667}                                  a frame of that many seconds
//   {"f": 0.016, "in": [["down", 0, 270, 300.5]]}    and what was fed before it, in order
//   {"end": {"frames": 1800, "prefs": {...}}}        the save as the session closed
//
// Inputs: ["down"|"move"|"up", finger, x, y], ["screen", w, h], ["ad", "close"|"click"],
// ["banner", adUnitId], ["set", "path#Type.field", value], ["teleport", [x, y, z]],
// ["pref", key, value], ["prefs_reset"], ["reload"].
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace app {

class GameSetup;

class ReplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ReplayHeader {
    std::uint64_t seed = 1;
    std::string scene;
    int width = 540, height = 960;
    std::string viewer = "watch_to_end";
    std::map<std::string, std::int32_t> prefs;  // the save as the session started
};

// Applies one recorded input to the game: what the recorder notes, the replay feeds back. The
// inspector makes its edits through here too, so a replay sees them. Logs and returns false when the
// input cannot apply (no such field, no ad on screen).
bool applyInput(engine::Engine& engine, const nlohmann::json& input);

class ReplayRecorder {
public:
    // Keeps the newest this many recordings in the folder; a session stops recording past kMaxBytes
    // (an hour or more of play) and says so in the file.
    static constexpr int kKeep = 5;
    static constexpr std::uintmax_t kMaxBytes = 16u << 20;

    // Starts a new file in `folder` (created if missing), named by the time of day and the seed, and
    // removes the oldest beyond kKeep. Listens to the engine's touches. Throws ReplayError naming the
    // file when it cannot be written.
    ReplayRecorder(engine::Engine& engine, const std::filesystem::path& folder, const ReplayHeader& header);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // An input that is not a touch, in the order it happened among the touches.
    void note(nlohmann::json input);
    // The engine is about to run a frame of `dt` seconds.
    void frame(float dt);
    // The session closes: the save as it is now. Called by the destructor if not before.
    void end();

    const std::filesystem::path& file() const { return file_; }

private:
    void line(const nlohmann::json& j);

    engine::Engine& engine_;
    std::filesystem::path file_;
    std::ofstream out_;
    nlohmann::json pending_ = nlohmann::json::array();
    std::uintmax_t bytes_ = 0;
    long frames_ = 0;
    bool full_ = false;
    bool ended_ = false;
};

struct Replay {
    struct Frame {
        float dt = 0.0f;
        nlohmann::json inputs = nlohmann::json::array();
    };
    ReplayHeader header;
    std::vector<Frame> frames;
    std::optional<std::map<std::string, std::int32_t>> endPrefs;  // none: the session did not close cleanly
    bool truncated = false;

    // Throws ReplayError naming the file, the line and the problem.
    static Replay load(const std::filesystem::path& file);
};

// The data folder a replay plays in: the one given, which must hold no save (a replay never puts a
// session's save over another), or else a temporary one, removed when this goes (after the game).
class ReplayDataDir {
public:
    // Throws UsageError (app/common/CommandLine.hpp) for a folder that holds a save.
    explicit ReplayDataDir(const std::optional<std::filesystem::path>& given);
    ~ReplayDataDir();
    ReplayDataDir(const ReplayDataDir&) = delete;
    ReplayDataDir& operator=(const ReplayDataDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    bool temporary_ = false;
};

// Makes a fresh game's save what the session's was at its start, and its screen and simulated viewer
// what the session had. Throws ReplayError for a viewer it does not know.
void prepareReplay(GameSetup& game, const Replay& replay);

// Feeds a replay's frames to the game one by one.
class ReplayPlayer {
public:
    ReplayPlayer(engine::Engine& engine, const Replay& replay) : engine_(engine), replay_(replay) {}
    // Feeds the next frame's inputs and gives its length; false once every frame has been played.
    bool next(float& dt);
    std::size_t played() const { return next_; }
    // What differs between the save now and the one the session ended with, as "money 280 (session 340)".
    std::vector<std::string> differences() const;

private:
    engine::Engine& engine_;
    const Replay& replay_;
    std::size_t next_ = 0;
};

}  // namespace app
