// The expansion pads of the city, one class per line or area (their differences in ExtendPad):
// `extend` and `extend1` drop new blocks into the first and second district lines, `extendslum`
// grows new buildings over the slum, and `jetskiextend`, `shipextend`, `planextend` open the
// jet-ski dock (from rank 4), the boat dock and the plane's apron.
#pragma once

#include "game/city/ExtendPad.hpp"

namespace game {

class extend : public ExtendPad {
public:
    extend() : ExtendPad({.key = Key::extend, .bought = Bought::ByNumber, .arrival = Arrival::Drop, .lockStars = 3,
                          .firstBuyHint = true}) {}
    static void describe(engine::TypeBuilder<extend>& t) { describeLine(t); }
};

class extend1 : public ExtendPad {
public:
    extend1() : ExtendPad({.key = Key::extend1, .bought = Bought::ByNumber, .arrival = Arrival::Drop, .lockStars = 7}) {}
    static void describe(engine::TypeBuilder<extend1>& t) { describeLine(t); }
};

class extendslum : public ExtendPad {
public:
    extendslum()
        : ExtendPad({.key = Key::slumextend, .bought = Bought::ByNumber, .arrival = Arrival::Shrink, .lockStars = 3}) {}
    static void describe(engine::TypeBuilder<extendslum>& t) { describeLine(t); }
};

class jetskiextend : public ExtendPad {
public:
    jetskiextend()
        : ExtendPad({.key = Key::jetskiextend, .bought = Bought::AboveZero, .arrival = Arrival::AtOnce, .hiddenUpToRank = 3}) {}
    static void describe(engine::TypeBuilder<jetskiextend>& t) { describeArea(t); }
};

class shipextend : public ExtendPad {
public:
    shipextend() : ExtendPad({.key = Key::shipextend, .bought = Bought::AboveZero, .arrival = Arrival::AtOnce}) {}
    static void describe(engine::TypeBuilder<shipextend>& t) { describeArea(t); }
};

class planextend : public ExtendPad {
public:
    planextend() : ExtendPad({.key = Key::planextend, .bought = Bought::IsOne, .arrival = Arrival::AtOnce}) {}
    static void describe(engine::TypeBuilder<planextend>& t) { describeArea(t); }
};

}  // namespace game
