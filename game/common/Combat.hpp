// The fights between the officer, his allies and the armed criminals on foot, as the folders that
// read each other see them: the officer fights a gang member but the gangs read the officer back, and
// the gang members call into vehicle missions that arrive later. Each role is one small promise.
#pragma once

namespace game {

// A gang member as the officer fights it (enemyonfoot): he stops fighting once it is down.
class Opponent {
public:
    virtual ~Opponent() = default;
    virtual bool isdead() const = 0;
};

// The jet ski's chase (policejetski): the gangsters on the shore open fire on it, and it counts the
// ones its guns kill.
class JetSkiChase {
public:
    virtual ~JetSkiChase() = default;
    virtual void underfire() = 0;  // its three bulletshoot effects play
    virtual void gangkilled() = 0;
};

// The plane mission (policeplane): counts its targets killed.
class PlaneChase {
public:
    virtual ~PlaneChase() = default;
    virtual void targetkilled() = 0;
};

// A fleeing car with guards on foot (carchaseai): once a guard is down it escapes.
class GuardedCar {
public:
    virtual ~GuardedCar() = default;
    virtual void escape() = 0;
};

// The SWAT officer's dispatch (swatenable): its gunman fights only while it is on the move.
class SwatDispatch {
public:
    virtual ~SwatDispatch() = default;
    virtual bool inmove() const = 0;
};

}  // namespace game
