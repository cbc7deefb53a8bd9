// The screen size lives in the core so that input, UI and rendering share one definition.
#pragma once

#include "engine/core/Screen.hpp"
