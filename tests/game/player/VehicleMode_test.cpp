/*
 * Checks that boarding and leaving a vehicle keep three things in step: the officer's vehicle
 * flags, his nowalk flag and the camera's modes. The tests call VehicleMode::board and leave, then
 * compare six flags read from the officer and six read from the camera with a vector that is true
 * in one place. This works because both lists follow the row order of VehicleMode::rows(), so a
 * change to that order must be made here too.
 */
#include "game/player/VehicleMode.hpp"

#include "tests/game/player/PlayerFixture.hpp"

namespace game::testing {
namespace {

class VehicleModeTest : public PlayerFixture {
protected:
    VehicleModeTest() { play(); }

    // The officer's vehicle flags and the camera's modes, in the table's order.
    std::vector<bool> officerFlags() const {
        return {officer->cardrive(), officer->boatdrive(), officer->jetskidrive(),
                officer->helifly(), officer->helifly1(), officer->planefly()};
    }
    std::vector<bool> cameraModes() const {
        return {follow->drive(), follow->driveboat(), follow->drivejetski(),
                follow->flyheli(), follow->flyheli1(), follow->flyplane()};
    }
    // For example, only(3) is true in the fourth place alone, which is the helicopter's.
    static std::vector<bool> only(std::size_t i) {
        std::vector<bool> v(6, false);
        v[i] = true;
        return v;
    }
};

TEST_F(VehicleModeTest, BoardingSetsOneVehicleFlagNowalkAndTheMatchingCameraModeAndLeavingClearsThem) {
    const std::vector<bool> none(6, false);
    // Each pass ends on foot, so the next vehicle is boarded without another one having to be left
    // first.
    for (std::size_t i = 0; i < VehicleMode::rows().size(); ++i) {
        const VehicleMode::Row& row = VehicleMode::rows()[i];
        SCOPED_TRACE(row.name);
        VehicleMode::board(*officer, row.vehicle);
        EXPECT_EQ(officerFlags(), only(i));
        EXPECT_EQ(cameraModes(), only(i));
        EXPECT_TRUE(officer->nowalk());
        EXPECT_EQ(VehicleMode::boarded(*officer), row.vehicle);
        EXPECT_EQ(VehicleMode::followed(*follow), row.vehicle);

        VehicleMode::leave(*officer);
        EXPECT_EQ(officerFlags(), none);
        EXPECT_EQ(cameraModes(), none);
        EXPECT_FALSE(officer->nowalk());
        EXPECT_EQ(VehicleMode::boarded(*officer), std::nullopt);
    }
}

TEST_F(VehicleModeTest, BoardingFromInsideAnotherVehicleLeavesThatOneFirstAndSaysSo) {
    VehicleMode::board(*officer, Vehicle::Car);
    VehicleMode::board(*officer, Vehicle::Car);  // the same one again: nothing to say
    // This has to come before the helicopter is boarded, because the message expected then also
    // contains the word "boarding".
    EXPECT_FALSE(logs.contains("boarding"));
    VehicleMode::board(*officer, Vehicle::Heli);
    EXPECT_TRUE(logs.contains("/Officer: boarding the helicopter from inside the car; he leaves the car first"));
    EXPECT_EQ(officerFlags(), only(3));
    EXPECT_EQ(cameraModes(), only(3));
    EXPECT_TRUE(officer->nowalk());
}

}  // namespace
}  // namespace game::testing
