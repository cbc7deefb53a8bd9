// Where the game keeps its saves when no data folder is given on the command line.
#pragma once

#include <filesystem>

namespace engine {

// $XDG_DATA_HOME/precinct when that variable holds an absolute path, else $HOME/.local/share/precinct
// (the home folder comes from the password database when HOME is unset). Throws std::runtime_error
// when no home folder can be found. Creates nothing.
std::filesystem::path defaultDataDir();

}  // namespace engine
