#include "app/desktop/draw/FigurePose.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.hpp"

namespace desktop {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool has(const std::string& text, std::string_view word) { return text.find(word) != std::string::npos; }

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

}  // namespace

FigurePose poseFromState(std::string_view state, double stateSeconds, float normalizedTime) {
    std::string s = lower(state);
    FigurePose pose;
    pose.time = static_cast<float>(stateSeconds);
    pose.progress = std::clamp(normalizedTime, 0.0f, 1.0f);
    // A caught criminal rides the officer's stack lying flat, like the dead and the knocked down.
    for (std::string_view word : {"fall", "die", "dead", "death", "knock", "down", "lie", "lying", "faint", "stun", "caught"})
        if (has(s, word)) pose.fallen = true;
    pose.carrying = has(s, "carry") || has(s, "hold");
    pose.aiming = has(s, "aim") || has(s, "shoot") || has(s, "gun");
    pose.striking = has(s, "baton") || has(s, "sword") || has(s, "hit") || has(s, "strike") || has(s, "punch") ||
                    has(s, "attack");
    if (has(s, "run") || has(s, "chase") || has(s, "flee")) pose.gait = FigurePose::Gait::Run;
    else if (has(s, "walk") || has(s, "move")) pose.gait = FigurePose::Gait::Walk;
    return pose;
}

Limb limbOf(const engine::SceneObject& object) {
    std::string name = lower(object.name());
    bool arm = has(name, "arm") || has(name, "hand");
    bool leg = has(name, "leg") || has(name, "foot");
    if (arm == leg) return Limb::None;
    bool left;
    if (has(name, "left")) left = true;
    else if (has(name, "right")) left = false;
    else if (name.back() == 'l' || has(name, "_l") || has(name, ".l") || has(name, " l")) left = true;
    else if (name.back() == 'r' || has(name, "_r") || has(name, ".r") || has(name, " r")) left = false;
    else left = object.localPosition().x < 0.0f;
    if (arm) return left ? Limb::LeftArm : Limb::RightArm;
    return left ? Limb::LeftLeg : Limb::RightLeg;
}

float limbSwing(const FigurePose& pose, Limb limb) {
    if (limb == Limb::None || pose.fallen) return 0.0f;
    bool arm = limb == Limb::LeftArm || limb == Limb::RightArm;
    if (arm && pose.carrying) return -160.0f;  // straight up, a little forward
    if (arm && pose.aiming) return -85.0f;     // held out level towards the target
    if (limb == Limb::RightArm && pose.striking) {
        // Up over the shoulder in the first third of the clip, then down through the blow.
        float p = pose.progress;
        return p < 0.33f ? -150.0f * (p / 0.33f) : -150.0f + 170.0f * std::min((p - 0.33f) / 0.4f, 1.0f);
    }
    float amplitude = 4.0f, hertz = 0.5f;       // standing: a slight sway
    if (pose.gait == FigurePose::Gait::Walk) amplitude = 32.0f, hertz = 1.6f;
    if (pose.gait == FigurePose::Gait::Run) amplitude = 55.0f, hertz = 2.6f;
    if (pose.gait == FigurePose::Gait::Stand && !arm) return 0.0f;
    float wave = std::sin(kTwoPi * hertz * pose.time);
    // A left leg goes with the right arm, as people walk.
    bool forwardPhase = limb == Limb::LeftLeg || limb == Limb::RightArm;
    return amplitude * (forwardPhase ? wave : -wave);
}

glm::mat4 figureAdjustment(const FigurePose& pose, float height) {
    glm::mat4 m(1.0f);
    if (pose.fallen) {
        // On the back, lifted so the body lies on the ground rather than through it.
        m = glm::translate(m, glm::vec3(0.0f, height * 0.15f, 0.0f));
        return glm::rotate(m, glm::radians(-90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    }
    if (pose.gait == FigurePose::Gait::Stand) return m;
    float hertz = pose.gait == FigurePose::Gait::Run ? 2.6f : 1.6f;
    float bob = std::abs(std::sin(kTwoPi * hertz * pose.time)) * height * (pose.gait == FigurePose::Gait::Run ? 0.04f : 0.02f);
    return glm::translate(m, glm::vec3(0.0f, bob, 0.0f));
}

}  // namespace desktop
