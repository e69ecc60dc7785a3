#pragma once

namespace CoffeeShop {

// While it lives, whatever is written to stderr (by us or by libraries) goes nowhere. For the moments
// when system libraries print their probing failures, such as the first open of a sound or display server.
class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

} // namespace CoffeeShop
