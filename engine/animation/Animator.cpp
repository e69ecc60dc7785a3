/*
 * Runs a character's animation state machine and holds the parameters that steer it. Setters find
 * or create a slot by hash, and Advance tests transition conditions against those slots, taking at
 * most one transition per step. The two sides meet in a change counter: setters raise it when a
 * change could matter, as do Enter and SetController, and Advance skips its checks while the
 * counter stands where a fruitless pass left it. New code that alters a parameter or the state
 * must raise it too, or the machine may sleep through the change.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimatorSystem.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Velmora {

namespace {

// Entry i is byte i pushed through eight shift-and-XOR steps, low bit first. Entry 128 shifts down
// to 1 in seven steps, and the eighth leaves the constant 0xEDB88320 itself.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr auto kCrcTable = MakeCrcTable();

bool IsFlag(AnimatorParameterType type) {
    return type != AnimatorParameterType::Float;
}

} // namespace

Animator::Animator() = default;

int Animator::StringToHash(std::string_view name) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char ch : name)
        crc = kCrcTable[(crc ^ ch) & 0xFFu] ^ (crc >> 8);
    return static_cast<int>(crc ^ 0xFFFFFFFFu);
}

void Animator::OnEnable() {
    system_ = &scene().System<AnimatorSystem>();
    system_->Add(*this);
}

void Animator::OnDisable() {
    if (system_) system_->Remove(*this);
    system_ = nullptr;
}

void Animator::SetController(AnimatorControllerPtr controller) {
    ++changes_;
    controller_ = std::move(controller);
    state_.clear();
    stateTime_ = 0.0f;
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->machine().parameters) {
        const int hash = StringToHash(p.name);
        // Keeps values that were set before the controller arrived; if the machine declares a name
        // twice, the first one counts.
        if (Find(hash)) continue;
        Parameter& slot = parameters_.emplace_back(Keyed{hash, {}}).parameter;
        slot.type = p.type;
        slot.value = p.type == AnimatorParameterType::Float ? p.defaultFloat : (p.defaultBool ? 1.0f : 0.0f);
    }
    state_ = controller_->defaultState();
}

// The reference points into a vector, so it is valid only until another slot is added.
Animator::Parameter& Animator::AddSlot(int hash, AnimatorParameterType type) {
    ++changes_;
    Parameter& p = parameters_.emplace_back(Keyed{hash, {}}).parameter;
    p.type = type;
    return p;
}

float Animator::GetFloat(int hash) const {
    const Parameter* p = Find(hash);
    return p ? p->value : 0.0f;
}

void Animator::SetFloat(int hash, float value) {
    Parameter& p = Slot(hash, AnimatorParameterType::Float);
    SetFloatValue(hash, p, value);
    p.velocity = 0.0f;
}

void Animator::SetFloatValue(int hash, Parameter& p, float value) {
    // Conditions read a float only through Greater and Less; a bool or trigger set as a float is read as a
    // flag, so any change to one counts.
    if (!(p.value == value) &&
        (p.type != AnimatorParameterType::Float || CrossesThreshold(hash, p.value, value)))
        ++changes_;
    p.value = value;
}

// Both comparisons are needed because a value may land exactly on a threshold. With a single
// threshold of 0.1, going from 0.05 to 0.1 makes Less stop holding though Greater still fails,
// while going from 0.2 to 0.3 changes neither and returns false. Without a controller, any change
// counts.
bool Animator::CrossesThreshold(int hash, float from, float to) {
    if (!controller_) return true;
    const RuntimeAnimatorController& machine = controller_->machine();
    if (thresholdsOf_ != &machine) {
        thresholds_.clear();
        for (const AnimatorTransition& t : machine.transitions)
            for (const AnimatorCondition& c : t.conditions)
                if ((c.mode == AnimatorCondition::Mode::Greater || c.mode == AnimatorCondition::Mode::Less) &&
                    std::none_of(thresholds_.begin(), thresholds_.end(), [&](const Threshold& t) {
                        return t.hash == c.parameterHash && t.value == c.threshold;
                    }))
                    thresholds_.push_back({c.parameterHash, c.threshold});
        thresholdsOf_ = &machine;
    }
    for (const Threshold& t : thresholds_)
        if (t.hash == hash && ((from > t.value) != (to > t.value) || (from < t.value) != (to < t.value)))
            return true;
    return false;
}

void Animator::SetFloat(int hash, float value, float dampTime, float deltaTime) {
    if (dampTime <= 0.0f) {
        SetFloat(hash, value);
        return;
    }
    Parameter& p = Slot(hash, AnimatorParameterType::Float);
    if (deltaTime <= 0.0f) return;
    if (p.value == value && p.velocity == 0.0f) {
        // At rest on the target (idle walkers, every frame): the step below would leave it exactly there.
        p.value = value;
        p.velocity = 0.0f;
        return;
    }
    // Critically damped spring, integrated in closed form (stable for any step).
    const float omega = 2.0f / dampTime;
    // Worked step: from 0 at rest towards 1, with dampTime 0.2 and deltaTime 1/60, omega is 10, x
    // about 0.167 and decay about 0.847. The value becomes about 0.012 and the velocity about
    // 1.41, so motion starts gently.
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = p.value - value;
    const float temp = (p.velocity + omega * change) * deltaTime;
    p.velocity = (p.velocity - omega * temp) * decay;
    float next = value + (change + temp) * decay;
    // Never overshoot the target.
    if ((value - p.value > 0.0f) == (next > value)) {
        next = value;
        p.velocity = 0.0f;
    }
    SetFloatValue(hash, p, next);
}

// A Float parameter reads as false whatever its value.
bool Animator::GetBool(int hash) const {
    const Parameter* p = Find(hash);
    return p && IsFlag(p->type) && p->value != 0.0f;
}

void Animator::SetBool(int hash, bool value) {
    Set(Slot(hash, AnimatorParameterType::Bool).value, value ? 1.0f : 0.0f);
}

void Animator::SetTrigger(int hash) {
    Set(Slot(hash, AnimatorParameterType::Trigger).value, 1.0f);
}

void Animator::ResetTrigger(int hash) {
    Set(Slot(hash, AnimatorParameterType::Trigger).value, 0.0f);
}

bool Animator::IsTriggerSet(int hash) const {
    return GetBool(hash);
}

std::string Animator::currentClipName() const {
    if (!controller_) return {};
    const AnimatorState* state = controller_->FindState(state_);
    return state ? controller_->ClipFor(*state) : std::string{};
}

// Ignores conditions and exit times and leaves triggers set. Playing the current state again
// restarts its time.
void Animator::Play(std::string_view stateName) {
    if (!controller_) return;
    if (const AnimatorState* state = controller_->FindState(stateName)) Enter(state->name);
}

glm::vec3 Animator::bodyPosition() const {
    return transform().TransformPoint(bodyOffset);
}

// Inlined into Advance, which asks it for every condition of every transition, every frame.
inline bool Animator::Holds(const AnimatorCondition& c) const {
    switch (c.mode) {
    case AnimatorCondition::Mode::If:
        return GetBool(c.parameterHash);
    case AnimatorCondition::Mode::IfNot:
        return !GetBool(c.parameterHash);
    case AnimatorCondition::Mode::Greater:
        return GetFloat(c.parameterHash) > c.threshold;
    case AnimatorCondition::Mode::Less:
        return GetFloat(c.parameterHash) < c.threshold;
    }
    return false;
}

void Animator::Enter(const std::string& stateName) {
    ++changes_;
    state_ = stateName;
    stateTime_ = 0.0f;
}

void Animator::Advance(float deltaTime) {
    if (!controller_) return;
    stateTime_ += deltaTime * speed;
    const RuntimeAnimatorController& machine = controller_->machine();
    // Comes after the time update, so the state's time keeps running while the machine is quiet.
    if (quietAt_ == changes_ && quietMachine_ == &machine) return;
    bool timed = false;
    for (const AnimatorTransition& t : machine.transitions) {
        // An empty from matches any state except the transition's own target; otherwise a lasting
        // condition would restart that state every frame.
        if (t.from.empty() ? t.to == state_ : t.from != state_) continue;
        // Time alone can let such a transition pass without a counter change, so one candidate
        // with an exit time keeps the machine from going quiet.
        timed = timed || t.exitTime >= 0.0f;
        if (t.exitTime >= 0.0f && stateTime_ < t.exitTime) continue;
        bool all = true;
        for (const AnimatorCondition& c : t.conditions)
            all = all && Holds(c);
        if (!all) continue;
        // Only the transition taken uses up its triggers. The direct write bypasses the change
        // counter, which Enter raises right after.
        for (const AnimatorCondition& c : t.conditions) {
            Parameter* p = Find(c.parameterHash);
            if (p && p->type == AnimatorParameterType::Trigger) p->value = 0.0f;
        }
        Enter(t.to);
        return;
    }
    if (!timed) {
        quietAt_ = changes_;
        quietMachine_ = &machine;
    }
}

} // namespace Velmora
