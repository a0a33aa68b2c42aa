#pragma once
// The delays between the attempts of something that keeps failing: `first` seconds, then doubling,
// at most `cap`; a success starts the next series from `first` again.
#include <algorithm>

namespace Engine {

class Backoff {
public:
    Backoff(double first, double cap) : first(first), cap(cap) {}

    // One more failure: the delay before the next attempt.
    double Next() {
        current = current <= 0 ? first : std::min(current * 2, cap);
        return current;
    }
    void Reset() { current = 0; }
    bool Failing() const { return current > 0; }

private:
    double first, cap;
    double current = 0;  // the last delay; 0 before the first failure
};

}  // namespace Engine
