// Loaded by the Android shell (System.loadLibrary): the game's native calls go to the shell's
// bridge class through JNI from then on.
#include "JniNativeBridge.h"

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    NativeBridge::setInstance(std::make_unique<JniNativeBridge>(vm));
    return JNI_VERSION_1_6;
}
