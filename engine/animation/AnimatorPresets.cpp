/*
 * Builds each controller once, on the first call, and hands every caller the same pointer to
 * const. Each transition leaves `from` empty and sets no exit time, so the parameters alone decide
 * the next state, whatever the current one.
 */
#include "engine/animation/AnimatorPresets.h"

namespace Velmora::AnimatorPresets {

namespace {
using C = AnimatorCondition;
// Both tests against this are strict: at exactly 0.1 neither holds, so the current state stays
// unless `sitting` is set. With `carry` set, 0.3 leads to CarryWalk and 0.05 to CarryIdle.
constexpr float kWalking = 0.1f;
} // namespace

AnimatorControllerPtr Character() {
    static const AnimatorControllerPtr shared = [] {
        auto c = std::make_shared<RuntimeAnimatorController>();
        c->name = "Character";
        c->parameters = {{"forward", AnimatorParameterType::Float},
                         {"carry", AnimatorParameterType::Bool},
                         {"sitting", AnimatorParameterType::Bool}};
        // Idle comes first because the first state is the default.
        c->states = {{"Idle", ""}, {"Walk", ""}, {"CarryIdle", ""}, {"CarryWalk", ""}, {"Sit", ""}};
        // Mutually exclusive conditions, so the order only matters for readability.
        c->transitions = {
            {"", "Sit", {C::If("sitting")}},
            {"", "CarryWalk", {C::IfNot("sitting"), C::If("carry"), C::Greater("forward", kWalking)}},
            {"", "CarryIdle", {C::IfNot("sitting"), C::If("carry"), C::Less("forward", kWalking)}},
            {"", "Walk", {C::IfNot("sitting"), C::IfNot("carry"), C::Greater("forward", kWalking)}},
            {"", "Idle", {C::IfNot("sitting"), C::IfNot("carry"), C::Less("forward", kWalking)}},
        };
        return AnimatorControllerPtr(std::move(c));
    }();
    return shared;
}

AnimatorControllerPtr Worker() {
    static const AnimatorControllerPtr shared = [] {
        auto c = std::make_shared<RuntimeAnimatorController>();
        c->name = "Worker";
        c->parameters = {{"working", AnimatorParameterType::Trigger},
                         {"idle", AnimatorParameterType::Trigger}};
        c->states = {{"Idle", ""}, {"Working", ""}};
        // From Idle with both triggers set, Working is checked first and is taken that frame.
        c->transitions = {{"", "Working", {C::If("working")}}, {"", "Idle", {C::If("idle")}}};
        return AnimatorControllerPtr(std::move(c));
    }();
    return shared;
}

} // namespace Velmora::AnimatorPresets
