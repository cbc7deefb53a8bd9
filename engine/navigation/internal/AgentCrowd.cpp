#include "engine/navigation/internal/AgentCrowd.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <DetourCommon.h>

#include "engine/core/Log.hpp"
#include "engine/core/Quat.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/navigation/NavMeshAgent.hpp"

namespace engine {

namespace {

constexpr int kInitialCapacity = 64;
// An object farther than this from where the crowd last put it was moved by game code.
constexpr float kTeleportEpsilon = 1e-3f;
// How far from the mesh an agent's object may stand and still be put on it.
constexpr float kPlaceReach = 10.0f;
// Long frames are steered as this much (agents lose the rest of such a frame): bigger steps let them
// run through each other and cut corners.
constexpr float kMaxStep = 0.1f;
// Below this speed (m/s) an agent keeps its heading rather than turning to jitter.
constexpr float kTurnSpeed = 0.05f;
// A destination that moved less than this (or a quarter of the way left) keeps the current route.
constexpr float kNudge = 1.0f;
// A warp point within this height of the mesh under it is kept as given.
constexpr float kWarpHeightSlack = 1.0f;

Vec3 vec(const float* v) { return {v[0], v[1], v[2]}; }

float flatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

std::string describe(const Vec3& p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return buf;
}

bool waiting(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float atLeast(float value, float least) { return std::isnan(value) ? least : std::max(value, least); }

}  // namespace

AgentCrowd::AgentCrowd(MeshStore& store) : store_(store) {}

AgentCrowd::~AgentCrowd() = default;

bool AgentCrowd::createCrowd(int capacity) {
    crowd_.reset(dtAllocCrowd());
    capacity_ = 0;
    if (!crowd_) return false;
    // The crowd sizes its neighbour grid by the largest radius; bigger agents still work, just slower.
    float maxRadius = 1.0f;
    for (const NavMeshAgent* a : agents_) maxRadius = std::max(maxRadius, atLeast(a->radius, 0.0f));
    if (!crowd_->init(capacity, maxRadius, store_.mesh())) {
        crowd_.reset();
        log::error("navigation: could not create a crowd for " + std::to_string(capacity) + " agents");
        return false;
    }
    dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
    // Medium quality: good-looking avoidance at a cost that stays flat with a few hundred agents.
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    crowd_->setObstacleAvoidanceParams(0, &avoid);
    *crowd_->getEditableFilter(0) = store_.filter();
    capacity_ = capacity;
    return true;
}

void AgentCrowd::reset() {
    ++version_;
    int capacity = kInitialCapacity;
    while (capacity < static_cast<int>(agents_.size())) capacity *= 2;
    for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
    crowd_.reset();
    if (!store_.ready() || !createCrowd(capacity)) return;
    for (NavMeshAgent* a : agents_) place(*a);
}

void AgentCrowd::clear() {
    crowd_.reset();
    capacity_ = 0;
    for (NavMeshAgent* a : agents_) {
        a->crowdIndex_ = -1;
        a->velocity_ = {};
    }
}

void AgentCrowd::add(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) != agents_.end()) return;
    agents_.push_back(&agent);
    place(agent);
}

void AgentCrowd::remove(NavMeshAgent& agent) {
    leave(agent);
    std::erase(agents_, &agent);
}

const dtCrowdAgent* AgentCrowd::crowdAgent(const NavMeshAgent& agent) const {
    return crowd_ && agent.crowdIndex_ >= 0 ? crowd_->getAgent(agent.crowdIndex_) : nullptr;
}

dtCrowdAgent* AgentCrowd::editable(NavMeshAgent& agent) {
    return crowd_ && agent.crowdIndex_ >= 0 ? crowd_->getEditableAgent(agent.crowdIndex_) : nullptr;
}

dtCrowdAgentParams AgentCrowd::paramsOf(const NavMeshAgent& agent) {
    dtCrowdAgentParams params{};
    params.maxSpeed = atLeast(agent.speed, 0.0f);
    params.maxAcceleration = atLeast(agent.acceleration, 0.0f);
    params.radius = atLeast(agent.radius, 0.05f);
    params.height = atLeast(agent.height, 0.1f);
    params.collisionQueryRange = params.radius * 12.0f;
    params.pathOptimizationRange = params.radius * 30.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = 0;
    params.userData = const_cast<NavMeshAgent*>(&agent);
    return params;
}

void AgentCrowd::applyValues(NavMeshAgent& agent) {
    const float wanted[4] = {agent.speed, agent.acceleration, agent.radius, agent.height};
    const bool turnsOk = agent.angularSpeed >= 0.0f && agent.stoppingDistance >= 0.0f;
    if (turnsOk && std::equal(std::begin(wanted), std::end(wanted), std::begin(agent.appliedValues_))) return;
    std::copy(std::begin(wanted), std::end(wanted), std::begin(agent.appliedValues_));

    // Out-of-range values are clamped and said once, naming the object, so a content slip is found.
    dtCrowdAgentParams params = paramsOf(agent);
    if (agent.finalApproach_)
        params.updateFlags = static_cast<unsigned char>(params.updateFlags & ~DT_CROWD_OBSTACLE_AVOIDANCE);
    std::string complaint;
    auto note = [&](const char* name, float value) {
        complaint += std::string(complaint.empty() ? "" : ", ") + name + " " + std::to_string(value);
    };
    if (params.maxSpeed != agent.speed) note("speed", agent.speed);
    if (params.maxAcceleration != agent.acceleration) note("acceleration", agent.acceleration);
    if (params.radius != agent.radius) note("radius", agent.radius);
    if (params.height != agent.height) note("height", agent.height);
    if (!(agent.angularSpeed >= 0.0f)) {
        note("angularSpeed", agent.angularSpeed);
        agent.angularSpeed = 0.0f;
    }
    if (!(agent.stoppingDistance >= 0.0f)) {
        note("stoppingDistance", agent.stoppingDistance);
        agent.stoppingDistance = 0.0f;
    }
    if (!complaint.empty() && !agent.warnedValues_) {
        log::warning("NavMeshAgent on " + agent.object().path() + ": " + complaint +
                     " out of range; using the nearest allowed values");
        agent.warnedValues_ = true;
    }
    if (agent.crowdIndex_ >= 0 && crowd_) crowd_->updateAgentParameters(agent.crowdIndex_, &params);
}

void AgentCrowd::finalApproach(NavMeshAgent& agent) {
    const dtCrowdAgent* ag = crowdAgent(agent);
    if (!ag) return;
    const bool last = ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->ncorners == 1 &&
                      (ag->cornerFlags[0] & DT_STRAIGHTPATH_END) &&
                      flatDistance(vec(ag->npos), vec(ag->cornerVerts)) < ag->params.radius * 2.0f;
    if (last == agent.finalApproach_) return;
    agent.finalApproach_ = last;
    // Detour's avoidance keeps clear of the mesh's edges, so an agent sent to a point on an edge (a
    // destination off the mesh, moved onto it) would sidle short of it forever. The mesh is already
    // shrunk by the agent radius: for the last straight stretch it walks right in.
    dtCrowdAgentParams params = ag->params;
    if (last) params.updateFlags = static_cast<unsigned char>(params.updateFlags & ~DT_CROWD_OBSTACLE_AVOIDANCE);
    else params.updateFlags = static_cast<unsigned char>(params.updateFlags | DT_CROWD_OBSTACLE_AVOIDANCE);
    crowd_->updateAgentParameters(agent.crowdIndex_, &params);
}

bool AgentCrowd::place(NavMeshAgent& agent) {
    if (!crowd_) return false;
    const Vec3 at = agent.object().position();
    agent.triedVersion_ = version_;
    agent.triedAt_ = at;
    MeshPoint ground = store_.nearestWithin(at, kPlaceReach);
    if (!ground) {
        if (!agent.warnedOffMesh_)
            log::warning("NavMeshAgent on " + agent.object().path() + ": no walkable ground within " +
                         std::to_string(static_cast<int>(kPlaceReach)) + " m of " + describe(at) +
                         "; it waits off the mesh");
        agent.warnedOffMesh_ = true;
        return false;
    }
    return placeAt(agent, ground);
}

bool AgentCrowd::placeAt(NavMeshAgent& agent, const MeshPoint& at) {
    if (!crowd_) return false;
    leave(agent);
    agent.finalApproach_ = false;
    applyValues(agent);
    const dtCrowdAgentParams params = paramsOf(agent);
    const float pos[3] = {at.pos.x, at.pos.y, at.pos.z};
    int idx = crowd_->addAgent(pos, &params);
    if (idx < 0) {
        // Full: a crowd twice the size takes everyone again, from where their objects stand.
        std::vector<NavMeshAgent*> placed;
        for (NavMeshAgent* a : agents_)
            if (a->crowdIndex_ >= 0) placed.push_back(a);
        for (NavMeshAgent* a : placed) a->crowdIndex_ = -1;
        if (!createCrowd(capacity_ * 2)) return false;
        for (NavMeshAgent* a : placed) place(*a);
        idx = crowd_->addAgent(pos, &params);
        if (idx < 0) return false;
    }
    if (crowd_->getAgent(idx)->state == DT_CROWDAGENT_STATE_INVALID) {
        crowd_->removeAgent(idx);
        return false;
    }
    agent.crowdIndex_ = idx;
    agent.finalApproach_ = false;
    agent.lastWritten_ = agent.object().position();
    agent.lastCrowdPos_ = at.pos;
    agent.velocity_ = {};
    agent.warnedOffMesh_ = false;
    agent.arrived_ = false;
    plan(agent);
    return true;
}

void AgentCrowd::leave(NavMeshAgent& agent) {
    if (crowd_ && agent.crowdIndex_ >= 0) crowd_->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    agent.velocity_ = {};
}

void AgentCrowd::plan(NavMeshAgent& agent) {
    agent.needsPlan_ = false;
    dtCrowdAgent* ag = editable(agent);
    if (!ag || !agent.hasDestination_ || agent.stopped_) return;
    const int idx = agent.crowdIndex_;
    // Snapped again each time: the tile under the destination may have been rebuilt, or ground may
    // have opened nearer to the point asked for.
    MeshPoint to = store_.nearestWithin(agent.requested_, kReach);
    if (to) agent.destination_ = to.pos;
    MeshPoint from{ag->corridor.getFirstPoly(), vec(ag->npos)};
    if (!from.ref || !store_.query()->isValidPolyRef(from.ref, &store_.filter()))
        from = store_.nearestWithin(from.pos, kPlaceReach);
    Vec3 end;
    if (!to || !from || !store_.plan(from, to, scratch_, end)) {
        crowd_->resetMoveTarget(idx);
        return;
    }
    const int count = static_cast<int>(scratch_.size());
    if (agent.stoppingDistance > 0.0f &&
        MeshStore::length(store_.corners(from.pos, end, scratch_.data(), count)) <= agent.stoppingDistance) {
        crowd_->resetMoveTarget(idx);
        agent.arrived_ = true;
        return;
    }
    agent.arrived_ = false;
    // What the crowd itself does when a search it queued completes.
    const float endPos[3] = {end.x, end.y, end.z};
    ag->corridor.reset(from.ref, ag->npos);
    ag->corridor.setCorridor(endPos, scratch_.data(), count);
    ag->boundary.reset();
    ag->partial = scratch_.back() != to.ref;
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->targetRef = to.ref;
    dtVcopy(ag->targetPos, endPos);
    if (ag->partial) {
        const float wanted[3] = {to.pos.x, to.pos.y, to.pos.z};
        dtVcopy(ag->targetPos, wanted);
    }
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0.0f;
}

bool AgentCrowd::nudgeTarget(NavMeshAgent& agent, const MeshPoint& to) {
    dtCrowdAgent* ag = editable(agent);
    if (!ag) return false;
    const bool valid = ag->targetState == DT_CROWDAGENT_TARGET_VALID;
    if (!valid && !waiting(ag->targetState)) return false;
    const Vec3 current = vec(ag->targetPos);
    const float moved = distance(current, to.pos);
    if (moved > std::max(kNudge, 0.25f * distance(vec(ag->npos), to.pos))) return false;
    const float target[3] = {to.pos.x, to.pos.y, to.pos.z};
    if (valid && !ag->partial && moved > 0.0f) {
        // Slide the end of the route along the ground; if something is in the way, plan afresh.
        if (!ag->corridor.moveTargetPosition(target, store_.query(), &store_.filter())) return false;
        if (flatDistance(vec(ag->corridor.getTarget()), to.pos) > 0.01f) return false;
        ag->targetRef = ag->corridor.getLastPoly();
    } else {
        // A partial route, or a search under way: the crowd re-plans towards the new point as it goes.
        ag->targetRef = to.ref;
    }
    dtVcopy(ag->targetPos, target);
    return true;
}

bool AgentCrowd::setDestination(NavMeshAgent& agent, const Vec3& point) {
    if (agent.crowdIndex_ < 0 && !place(agent)) return false;
    MeshPoint to = store_.nearestWithin(point, kReach);
    if (!to) {
        log::warning("NavMeshAgent on " + agent.object().path() + ": no walkable ground within " +
                     std::to_string(static_cast<int>(kReach)) + " m of the destination " + describe(point) +
                     "; ignored");
        return false;
    }
    const bool following = agent.hasDestination_ && !agent.stopped_ && !agent.arrived_ && !agent.needsPlan_;
    agent.requested_ = point;
    agent.destination_ = to.pos;
    agent.hasDestination_ = true;
    if (agent.stopped_) return true;
    if (following && nudgeTarget(agent, to)) return true;
    plan(agent);
    return true;
}

bool AgentCrowd::warp(NavMeshAgent& agent, const Vec3& point) {
    if (!crowd_) return false;
    MeshPoint at = store_.nearestWithin(point, kReach);
    if (!at) {
        log::warning("NavMeshAgent on " + agent.object().path() + ": no walkable ground within " +
                     std::to_string(static_cast<int>(kReach)) + " m of the warp point " + describe(point) +
                     "; it stays where it is");
        return false;
    }
    // A point on the ground is kept exactly as given (the mesh's height is only close to it).
    const bool onGround = flatDistance(at.pos, point) < 1e-3f && std::fabs(at.pos.y - point.y) <= kWarpHeightSlack;
    agent.object().setPosition(onGround ? point : at.pos);
    return placeAt(agent, at);
}

void AgentCrowd::stoppedChanged(NavMeshAgent& agent) {
    if (agent.crowdIndex_ < 0 || !crowd_) return;
    if (agent.stopped_) {
        crowd_->resetMoveTarget(agent.crowdIndex_);
    } else {
        agent.arrived_ = false;
        plan(agent);
    }
}

void AgentCrowd::resetPath(NavMeshAgent& agent) {
    agent.hasDestination_ = false;
    agent.arrived_ = false;
    agent.needsPlan_ = false;
    if (agent.crowdIndex_ >= 0 && crowd_) crowd_->resetMoveTarget(agent.crowdIndex_);
}

float AgentCrowd::routeLength(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = crowdAgent(agent);
    if (!ag) return 0.0f;
    return MeshStore::length(store_.corners(vec(ag->npos), vec(ag->corridor.getTarget()), ag->corridor.getPath(),
                                            ag->corridor.getPathCount()));
}

float AgentCrowd::remainingDistance(const NavMeshAgent& agent) const {
    if (!agent.hasDestination_) return 0.0f;
    const dtCrowdAgent* ag = crowdAgent(agent);
    if (!ag || agent.needsPlan_ || waiting(ag->targetState))
        return distance(agent.object().position(), agent.destination_);
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) return routeLength(agent);
    // Stopped or arrived: the walk that is left if it went on.
    MeshPoint from{ag->corridor.getFirstPoly(), vec(ag->npos)};
    MeshPoint to = store_.nearestWithin(agent.destination_, kReach);
    std::vector<dtPolyRef> polys;
    Vec3 end;
    if (!from || !to || !store_.plan(from, to, polys, end)) return distance(vec(ag->npos), agent.destination_);
    return MeshStore::length(store_.corners(from.pos, end, polys.data(), static_cast<int>(polys.size())));
}

bool AgentCrowd::planning(const NavMeshAgent& agent) const {
    if (!agent.hasDestination_ || agent.stopped_) return false;
    const dtCrowdAgent* ag = crowdAgent(agent);
    return !ag || agent.needsPlan_ || waiting(ag->targetState);
}

std::vector<Vec3> AgentCrowd::corners(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = crowdAgent(agent);
    if (!ag || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return {};
    return store_.corners(vec(ag->npos), vec(ag->corridor.getTarget()), ag->corridor.getPath(),
                          ag->corridor.getPathCount());
}

void AgentCrowd::meshChanged() {
    ++version_;
    if (!crowd_) return;
    const dtNavMeshQuery* q = store_.query();
    const dtQueryFilter* f = &store_.filter();
    for (NavMeshAgent* a : agents_) {
        const dtCrowdAgent* ag = crowdAgent(*a);
        if (!ag) continue;
        if (!q->isValidPolyRef(ag->corridor.getFirstPoly(), f)) {
            // Its ground was rebuilt (or carved away): on again at the nearest walkable point, and its
            // object with it, so that nobody stands inside a barrier that just appeared.
            const Vec3 was = vec(ag->npos);
            MeshPoint at = store_.nearestWithin(was, kPlaceReach);
            if (!at || !placeAt(*a, at)) {
                leave(*a);
                continue;
            }
            if (flatDistance(at.pos, was) > kTeleportEpsilon) {
                a->object().setPosition(at.pos);
                a->lastWritten_ = a->object().position();
            }
            continue;
        }
        if (!a->hasDestination_ || a->stopped_) continue;
        // A route over rebuilt tiles may now be blocked, and one that fell short may now reach.
        bool stale = ag->partial || !q->isValidPolyRef(ag->targetRef, f) ||
                     flatDistance(a->requested_, a->destination_) > 0.01f;
        const dtPolyRef* path = ag->corridor.getPath();
        for (int i = 0; i < ag->corridor.getPathCount() && !stale; ++i) stale = !q->isValidPolyRef(path[i], f);
        if (stale || a->arrived_) a->needsPlan_ = true;
    }
}

void AgentCrowd::update(float dt) {
    if (!crowd_) return;
    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0) {
            // Waiting off the mesh: try again once the mesh or the object changed.
            if (a->triedVersion_ != version_ || distance(a->object().position(), a->triedAt_) > kTeleportEpsilon)
                place(*a);
            continue;
        }
        const Vec3 at = a->object().position();
        if (distance(at, a->lastWritten_) > kTeleportEpsilon) {
            // Game code moved the object: the agent goes on from there.
            MeshPoint ground = store_.nearestWithin(at, kPlaceReach);
            if (!ground || !placeAt(*a, ground)) {
                leave(*a);
                place(*a);  // warns once and waits
            }
            continue;
        }
        applyValues(*a);
        if (a->needsPlan_) plan(*a);
        finalApproach(*a);
    }

    if (dt > 0.0f) crowd_->update(std::min(dt, kMaxStep), nullptr);

    for (NavMeshAgent* a : agents_) {
        const dtCrowdAgent* ag = crowdAgent(*a);
        if (!ag) continue;
        SceneObject& o = a->object();
        const Vec3 pos = vec(ag->npos);
        // Only a moving agent writes its object, so a point it was warped to stays exact.
        if (pos != a->lastCrowdPos_) {
            o.setPosition(pos);
            a->lastWritten_ = o.position();
            a->lastCrowdPos_ = pos;
        }
        a->velocity_ = vec(ag->vel);
        const Vec3 flat{a->velocity_.x, 0.0f, a->velocity_.z};
        if (a->angularSpeed > 0.0f && flat.length() > kTurnSpeed) {
            const Quat now = o.rotation();
            o.setRotation(rotateTowards(now, lookRotation(flat, Vec3::up(), now), a->angularSpeed * dt));
        }
        if (a->stoppingDistance > 0.0f && !a->arrived_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
            distance(pos, vec(ag->corridor.getTarget())) <= a->stoppingDistance &&
            routeLength(*a) <= a->stoppingDistance) {
            // Brake here: the crowd slows the agent with its acceleration, as a walker would.
            crowd_->resetMoveTarget(a->crowdIndex_);
            a->arrived_ = true;
        }
    }
}

}  // namespace engine
