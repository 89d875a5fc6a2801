/*
 * Keeps the one installed platform side in a function-local static; getInstance() makes a
 * DesktopNativeServices when none is there, so passing null to setInstance() brings the desktop
 * one back.
 */
#include "NativeBridge.h"

#include "DesktopNativeServices.h"

namespace {

std::unique_ptr<NativeBridge>& installed() {
    static std::unique_ptr<NativeBridge> bridge;
    return bridge;
}

} // namespace

NativeBridge& NativeBridge::getInstance() {
    std::unique_ptr<NativeBridge>& bridge = installed();
    if (!bridge) {
        bridge = std::make_unique<DesktopNativeServices>();
    }
    return *bridge;
}

void NativeBridge::setInstance(std::unique_ptr<NativeBridge> bridge) {
    installed() = std::move(bridge);
}
