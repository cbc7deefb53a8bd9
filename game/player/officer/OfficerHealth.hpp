// The officer's health: the fill bar over his head, shown for a moment whenever he is hurt or brushes
// past a gang member; bullets, rioters and bats lower it, gang kills heal it, and when it is empty he
// dies and the city is loaded again from the save. Once he is dead nothing hurts or heals him.
#pragma once

namespace game {

class policemain;

class OfficerHealth {
public:
    explicit OfficerHealth(policemain& officer) : officer_(officer) {}

    // Lowers the fill by `amount` (0.05 a bullet or a rioter's blow); at 0 or less he dies.
    void damage(float amount);
    // Raises the fill by `amount`, never past full.
    void heal(float amount);
    // Shows the health display; it hides 0.75 s later.
    void display();
    void hoff();
    // The delayed call 3 s after the death: the current scene again, rebuilt from the save.
    void replay();

private:
    void die();

    policemain& officer_;
};

}  // namespace game
