// Session recordings: what the recorder writes reads back as the frames and inputs fed, a folder keeps
// only the newest few, and a damaged recording is refused with its file and line.
#include <gtest/gtest.h>

#include <fstream>

#include "app/common/Replay.hpp"
#include "engine/input/Input.hpp"
#include "engine/prefs/Prefs.hpp"
#include "tests/app/sim/RunFixture.hpp"

namespace sim {
namespace {

class Recording : public testing::RunFixture {};

// An input or note belongs to the next frame() call after it. The press therefore lands in
// frames[0], frames[1] stays empty, and the lift and the ad note share frames[2] in the order they
// were made.
TEST_F(Recording, ReadsBackAsTheFramesInputsAndSavesOfTheSession) {
    app::GameSetup& g = setup();
    g.prefs().set("money", 250);
    app::ReplayHeader header;
    header.seed = 7;
    header.scene = "1";
    // The money at the start of the session. The 310 set after the last frame must show up only in
    // endPrefs.
    header.prefs = {{"money", 250}};
    std::filesystem::path file;
    {
        // Kept in a block of its own because the closing saves are written when the recorder is
        // destroyed. Loading the file before that would find no endPrefs.
        app::ReplayRecorder recorder(g.engine(), dir / "replays", header);
        file = recorder.file();
        auto& input = g.engine().get<engine::Input>();
        // Halves and quarters are exact in binary, so the coordinates can be compared with the
        // parsed JSON without a tolerance.
        input.pointerDown(0, {270.5f, 300.25f});
        recorder.frame(0.0171f);
        recorder.frame(0.0163f);
        input.pointerUp(0, {271.0f, 301.0f});
        recorder.note({"ad", "close"});
        recorder.frame(0.02f);
        g.prefs().set("money", 310);
    }  // the session closes
    app::Replay r = app::Replay::load(file);
    EXPECT_EQ(r.header.seed, 7u);
    EXPECT_EQ(r.header.scene, "1");
    EXPECT_EQ(r.header.prefs.at("money"), 250);
    ASSERT_EQ(r.frames.size(), 3u);
    EXPECT_EQ(r.frames[0].dt, 0.0171f) << "exactly the float that ran";
    EXPECT_EQ(r.frames[0].inputs, nlohmann::json::parse(R"([["down", 0, 270.5, 300.25]])"));
    EXPECT_TRUE(r.frames[1].inputs.empty());
    EXPECT_EQ(r.frames[2].inputs, nlohmann::json::parse(R"([["up", 0, 271.0, 301.0], ["ad", "close"]])"));
    ASSERT_TRUE(r.endPrefs);
    EXPECT_EQ(r.endPrefs->at("money"), 310);
}

TEST_F(Recording, AFolderKeepsOnlyTheNewestRecordings) {
    app::GameSetup& g = setup();
    const std::filesystem::path folder = dir / "replays";
    std::filesystem::create_directories(folder);
    // Makes seven recordings whose names run from 20260100 to 20260106, so sorting by name sorts
    // by age. With 20260103 as the oldest one left, the first three are gone.
    for (int i = 0; i < 7; ++i) std::ofstream(folder / ("session-2026010" + std::to_string(i) + "-000000.replay.jsonl")) << "{}\n";
    std::ofstream(folder / "notes.txt") << "mine\n";
    // Creating the recorder is enough to thin out the folder; no frame is recorded here.
    app::ReplayRecorder recorder(g.engine(), folder, {});
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // A directory is listed in no set order. Once sorted, "notes.txt" comes before every
    // "session-" name, so names[1] is the oldest recording.
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), static_cast<std::size_t>(app::ReplayRecorder::kKeep) + 1) << "and the file that is not a recording";
    EXPECT_EQ(names.front(), "notes.txt");
    EXPECT_EQ(names[1], "session-20260103-000000.replay.jsonl") << "the oldest went";
}

TEST_F(Recording, ADamagedRecordingIsRefusedWithItsFileAndLine) {
    const std::string header = R"({"replay": 1, "seed": 1, "scene": "1", "screen": [540, 960], "viewer": "watch_to_end", "prefs": {}})";
    struct Case {
        std::string text;
        const char* says;
    };
    // Each text continues straight after the file's path in the message, which is why it starts
    // with a colon. The cut-off line asks only for ":2: ", leaving the parser's own wording open.
    // The large money value fits in 64 unsigned bits but lies 616 below 2 to the 64th, so cutting
    // it to a signed 32-bit number would give -616.
    const Case cases[] = {
        {"", ": the recording is empty"},
        {"{\"seed\": 1}\n", ":1: not a session recording"},
        {header + "\n[1]\n", ":2: each line must be a JSON object"},
        {header + "\n{\"f\": -1}\n", ":2: frame length out of range"},
        {header + "\n{\"f\": 0.02, \"in\": 3}\n", ":2: \"in\" must be a list"},
        {header + "\n{\"f\": 0.02}\n{\"end\": {\"prefs\": {\"money\": 1.5}}}\n", ":3: saved key \"money\" is not a whole number"},
        {header + "\n{\"f\": 0.02\n", ":2: "},
        // Once a frame length past a float, a saved value wrapped to another number, a stack overflow.
        {header + "\n{\"f\": 1e300}\n", ":2: frame length out of range"},
        {header + "\n{\"f\": 0.02}\n{\"end\": {\"prefs\": {\"money\": 18446744073709551000}}}\n", ":3: saved key \"money\" does not fit in 32 bits"},
        {header + "\n{\"f\": 0.02, \"in\": " + std::string(100000, '[') + std::string(100000, ']') + "}\n",
         ":2: nesting deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::filesystem::path file = dir / "bad.replay.jsonl";
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // load() opens the file.
        std::ofstream(file, std::ios::trunc) << c.text;
        try {
            app::Replay::load(file);
            ADD_FAILURE() << "loaded";
        } catch (const app::ReplayError& e) {
            EXPECT_NE(std::string(e.what()).find(file.string() + c.says), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace sim
