#pragma once

// Xlib stays in ScaledDisplay.cpp: its macros (None, Bool, Status) break the test headers.
struct _XDisplay;

// While it lives, the X display's resources say it shows `scale` pixels for each of the
// desktop's, as a high-DPI screen does; windows that connect meanwhile are scaled up to match.
// The virtual display the window tests run on keeps the setting only while a client holds it
// open, which this does.
class ScaledDisplay {
public:
    explicit ScaledDisplay(int scale);
    ~ScaledDisplay();
    ScaledDisplay(const ScaledDisplay&) = delete;
    ScaledDisplay& operator=(const ScaledDisplay&) = delete;

    // False when there is no display to scale.
    bool Opened() const { return display_ != nullptr; }

private:
    _XDisplay* display_;
};
