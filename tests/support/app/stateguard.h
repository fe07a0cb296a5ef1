#pragma once

namespace testsupport {

// The application's shared state put back to how a run starts: no session,
// no report prompt answers, no open report, no exam loaded, no shared
// patient look-up, the server's own clock, and no screen instance, so that
// every screen is made afresh when next shown. It resets when it is made and again when it goes: a test
// holds one per test function (the session fixture holds one).
//
//     void init() { m_guard.emplace(); }
//     void cleanup() { m_guard.reset(); }
class SharedStateGuard {
public:
    SharedStateGuard();
    ~SharedStateGuard();
    SharedStateGuard(const SharedStateGuard &) = delete;
    SharedStateGuard &operator=(const SharedStateGuard &) = delete;

    static void reset();
};

} // namespace testsupport
