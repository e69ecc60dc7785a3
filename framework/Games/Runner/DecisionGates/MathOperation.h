#pragma once

namespace Velmora::Games::Runner::DecisionGates {

// What a gate does to the running value. Values outside these three are kept, not rejected: such a gate
// turns any value into 0 and shows only its amount.
enum class MathOperation : int {
    Addition = 0,
    Subtraction = 1,
    Multiplication = 2,
};

} // namespace Velmora::Games::Runner::DecisionGates
