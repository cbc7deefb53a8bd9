/*
 * Checks the calls made on an agent and passes them to the crowd inside NavigationWorld, which
 * plans and steers. Enabling joins the world, disabling or destruction leaves it, and a null
 * world_ means there is no crowd to ask. Flags such as hasDestination_ and stopped_ live in the
 * agent but are open to the crowd, which is a friend.
 */
#include "engine/navigation/NavMeshAgent.hpp"

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/navigation/NavigationWorld.hpp"
#include "engine/navigation/internal/WorldImpl.hpp"

namespace engine {

namespace {

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void NavMeshAgent::onEnable() {
    warnedDisabled_ = false;
    NavigationWorld* world = engine().find<NavigationWorld>();
    if (!world) {
        log::error("NavMeshAgent on " + object().path() +
                   ": navigation is not installed (installNavigation); it stays put");
        return;
    }
    world->addAgent(*this);
}

void NavMeshAgent::onDisable() {
    hasDestination_ = false;
    arrived_ = false;
    needsPlan_ = false;
    if (world_) world_->removeAgent(*this);
}

NavMeshAgent::~NavMeshAgent() {
    if (world_) world_->removeAgent(*this);
}

// The result is true on every path, so callers can log and return false in one statement by
// negating it.
bool NavMeshAgent::ignoredWhileDisabled(const char* call) const {
    if (!warnedDisabled_)
        log::warning("NavMeshAgent on " + object().path() + ": " + call + " ignored, the agent is disabled");
    warnedDisabled_ = true;
    return true;
}

bool NavMeshAgent::setDestination(const Vec3& point) {
    if (!isActiveAndEnabled()) return !ignoredWhileDisabled("setDestination");
    if (!world_) return false;  // navigation not installed: said when the agent was enabled
    if (!finite(point)) {
        log::warning("NavMeshAgent on " + object().path() + ": setDestination to a point that is not finite; ignored");
        return false;
    }
    // The mesh build is requested before the crowd is given the point, since the destination has
    // to be matched to the mesh.
    world_->build();
    return world_->impl().crowd.setDestination(*this, point);
}

Vec3 NavMeshAgent::destination() const { return hasDestination_ ? destination_ : object().position(); }

// The crowd is told while the flags still hold their old values. They are then cleared here, so
// the destination is forgotten even without a world.
void NavMeshAgent::resetPath() {
    if (world_) world_->impl().crowd.resetPath(*this);
    hasDestination_ = false;
    arrived_ = false;
}

void NavMeshAgent::setStopped(bool stopped) {
    if (stopped_ == stopped) return;
    // Set before the crowd is told, because the call passes only the agent and the new value is
    // read from it.
    stopped_ = stopped;
    if (world_) world_->impl().crowd.stoppedChanged(*this);
}

float NavMeshAgent::remainingDistance() const {
    if (!hasDestination_) return 0.0f;
    if (!world_) return distance(object().position(), destination_);
    return world_->impl().crowd.remainingDistance(*this);
}

bool NavMeshAgent::pathPending() const { return world_ && world_->impl().crowd.planning(*this); }

// An agent off the mesh reports no path even while it still holds a destination.
bool NavMeshAgent::hasPath() const { return hasDestination_ && isOnNavMesh() && !pathPending(); }

std::vector<Vec3> NavMeshAgent::pathCorners() const {
    if (!world_) return {};
    return world_->impl().crowd.corners(*this);
}

// Fails in the same order as setDestination(): disabled, no world, then a point that is not
// finite, each before the mesh or crowd is touched.
bool NavMeshAgent::warp(const Vec3& point) {
    if (!isActiveAndEnabled()) return !ignoredWhileDisabled("warp");
    if (!world_) return false;
    if (!finite(point)) {
        log::warning("NavMeshAgent on " + object().path() + ": warp to a point that is not finite; ignored");
        return false;
    }
    world_->build();
    return world_->impl().crowd.warp(*this, point);
}

}  // namespace engine
