#pragma once
// Where the frame checks (--check-invariants) report what they found broken: each distinct fault
// once, as the line "invariant broken: CHECK: what" in the log and on standard error, so that a
// script run can be judged by its output and the first fault fails it.
#include <cstddef>
#include <set>
#include <string>

namespace app {

class InvariantLog {
public:
    // `check` names the invariant ("goal", "walls", ...); `key` tells one fault from another, so a
    // fault that lasts many frames is reported once.
    void broken(const std::string& check, const std::string& key, const std::string& what);

    size_t count() const { return reported_.size(); }
    const std::string& first() const { return first_; }

private:
    std::set<std::string> reported_;
    std::string first_;
};

}  // namespace app
