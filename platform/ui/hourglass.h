#pragma once

namespace ui {

// The hourglass while a long step runs; gone again however the step ends.
class Hourglass {
public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass &) = delete;
    Hourglass &operator=(const Hourglass &) = delete;
};

// From then on the hourglass shows while a statement waits for a lock that
// another workstation program holds (start-up calls it once).
void showHourglassWhileLocked();
// What it does when a wait begins (true) and ends (false).
void lockWaitChanged(bool waiting);

} // namespace ui
