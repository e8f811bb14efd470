#pragma once

#include <sys/types.h>
#include <string>

namespace engine::test {

// A private X server for drawing tests: Xvfb on the first free display number (it picks one
// itself), set as DISPLAY while this lives.
class XvfbDisplay {
public:
    XvfbDisplay();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool Running() const { return pid > 0 && !display.empty(); }
    const std::string& Display() const { return display; }
    const std::string& Error() const { return error; }

private:
    pid_t pid = -1;
    std::string display;
    std::string error;
};

}  // namespace engine::test
