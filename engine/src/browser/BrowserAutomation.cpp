#include "BrowserLoop.h"

#include "engine/AutomationDriver.h"

#include <emscripten/emscripten.h>

#include <sstream>
#include <string>

// One automation command from the page's script: what the driver prints for it, then "ok" or
// "error: MESSAGE", exactly as the desktop driver answers on its standard output. The text lives
// until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quillory_command(const char* line) {
    static std::string answer;
    std::ostringstream out;
    const std::string error = engine::AutomationDriver::getInstance().execute(line ? line : "", out);
    answer = out.str();
    answer += error.empty() ? "ok\n" : "error: " + error + "\n";
    // What the command changed is shown by the page's next frame.
    engine::detail::wakePageFrames();
    return answer.c_str();
}
