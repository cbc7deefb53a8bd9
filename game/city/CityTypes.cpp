/*
 * Ties each city component class to the string by which the type registry knows it.
 */
#include "game/city/CityTypes.hpp"

#include "engine/core/TypeRegistry.hpp"
#include "game/city/bridge.hpp"
#include "game/city/building.hpp"
#include "game/city/carcheck.hpp"
#include "game/city/cityupgrade.hpp"
#include "game/city/district.hpp"
#include "game/city/extend.hpp"
#include "game/city/extendswitch.hpp"
#include "game/city/points.hpp"
#include "game/city/seacheck.hpp"
#include "game/city/showcitybutton.hpp"
#include "game/city/showcitybutton1.hpp"

namespace game {

// The strings match the class names, but scene files depend on the string: if a class is renamed,
// keep its string or change the scenes with it. A new city component needs its header included
// above and a line here, or scenes cannot name it.
void registerCityTypes(engine::TypeRegistry& types) {
    types.add<building>("building");
    types.add<bridge>("bridge");
    types.add<district>("district");
    types.add<points>("points");
    types.add<carcheck>("carcheck");
    types.add<seacheck>("seacheck");
    types.add<cityupgrade>("cityupgrade");
    types.add<showcitybutton>("showcitybutton");
    types.add<showcitybutton1>("showcitybutton1");
    types.add<extend>("extend");
    types.add<extend1>("extend1");
    types.add<extendslum>("extendslum");
    types.add<jetskiextend>("jetskiextend");
    types.add<shipextend>("shipextend");
    types.add<planextend>("planextend");
    types.add<extenddeactive>("extenddeactive");
    types.add<extendeactivation>("extendeactivation");
}

}  // namespace game
