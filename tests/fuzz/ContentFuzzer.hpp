// Feeds one input to the loader of one kind of content file, set up as the game sets itself up, and
// tells apart a refusal (the loader's own error naming the file: what a bad file must give) from
// anything else (another exception escapes; a crash or a sanitizer report ends the process).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace app {
class GameSetup;
}

namespace fuzz {

enum class Kind { Scene, Prefab, Animator, Index, Services, Materials, Script };
inline constexpr Kind kKinds[] = {Kind::Scene,    Kind::Prefab,    Kind::Animator, Kind::Index,
                                  Kind::Services, Kind::Materials, Kind::Script};

const char* nameOf(Kind kind);
// The kind of a content or script file, from where it lives: content/scenes/x.json and the files it
// includes (content/scenes/city/x.json) are scenes, tests/fuzz/corpus/prefab-x.json is a prefab.
bool kindOfFile(const std::filesystem::path& file, Kind& kind);

class ContentFuzzer {
public:
    // `scratch`: a folder of its own for the save and for the files an input is written to.
    explicit ContentFuzzer(const std::filesystem::path& scratch);
    ~ContentFuzzer();
    ContentFuzzer(const ContentFuzzer&) = delete;
    ContentFuzzer& operator=(const ContentFuzzer&) = delete;

    // Loads `text` as a file of `kind`; true when it loaded, false when it was refused. A scene that
    // loads is torn down unwoken: the loaders are under test, not the game.
    bool run(Kind kind, std::string_view text);

private:
    std::filesystem::path scratch_;
    std::unique_ptr<app::GameSetup> game_;
    int logSink_ = 0;
};

}  // namespace fuzz
