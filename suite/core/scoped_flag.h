#pragma once

// A flag raised for as long as a scope lasts ("a save under way", "a check
// running"), and a count of such scopes still open. The destructor puts the
// value back however the scope is left, a return or an exception: a flag set
// and cleared by hand stays set when a path between the two leaves early.

namespace suite {

class ScopedFlag {
  public:
    explicit ScopedFlag(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~ScopedFlag() { flag_ = previous_; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

  private:
    bool& flag_;
    const bool previous_;
};

// For a scope that may open again inside itself (a launch that starts one
// more): each open scope counts once.
class ScopedCount {
  public:
    explicit ScopedCount(int& count) : count_(count) { ++count_; }
    ~ScopedCount() { --count_; }
    ScopedCount(const ScopedCount&) = delete;
    ScopedCount& operator=(const ScopedCount&) = delete;

  private:
    int& count_;
};

} // namespace suite
