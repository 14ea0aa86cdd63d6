#pragma once
// Which keys are held this frame and which went down or up since the last one.
#include <bitset>

#include "engine/input/key_code.h"

namespace eng {

// A set of key codes (every code the game uses is below 512).
class KeySet {
public:
    static constexpr int kSize = 512;
    KeySet() = default;
    void set(KeyCode k, bool on) {
        if (inRange(k)) bits_.set(static_cast<size_t>(k), on);
    }
    bool has(KeyCode k) const { return inRange(k) && bits_.test(static_cast<size_t>(k)); }
    void clear() { bits_.reset(); }
    bool any() const { return bits_.any(); }
    KeySet& operator|=(const KeySet& o) {
        bits_ |= o.bits_;
        return *this;
    }
    friend KeySet operator&(const KeySet& a, const KeySet& b) { return KeySet(a.bits_ & b.bits_); }
    KeySet operator~() const { return KeySet(~bits_); }

private:
    explicit KeySet(std::bitset<kSize> b) : bits_(b) {}
    static bool inRange(KeyCode k) { return static_cast<int>(k) > 0 && static_cast<int>(k) < kSize; }
    std::bitset<kSize> bits_;
};

class KeyState {
public:
    // Takes this frame's held keys; edges are the differences from the previous frame.
    void advance(const KeySet& heldNow) {
        down_ = heldNow & ~held_;
        up_ = held_ & ~heldNow;
        held_ = heldNow;
    }
    bool held(KeyCode k) const { return held_.has(k); }
    bool wentDown(KeyCode k) const { return down_.has(k); }
    bool wentUp(KeyCode k) const { return up_.has(k); }

private:
    KeySet held_, down_, up_;
};

}  // namespace eng
