// Something the officer's blow can land on: a rioter struck with the baton (riotmove.gethit), a gang
// member struck with the katana (enemyonfoot.katanakill). The officer's strike-clip events call it.
#pragma once

namespace game {

class Strikeable {
public:
    virtual ~Strikeable() = default;
    // The blow lands: the struck one applies its own rules (health, money, the officer's rank bar).
    virtual void strike() = 0;
};

}  // namespace game
