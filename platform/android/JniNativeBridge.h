#pragma once

#include "NativeBridge.h"

#include <jni.h>

#include <string>
#include <vector>

// The platform side of an Android build: every call becomes a call of the static method of the
// shell's bridge class, found by its class path, method name and type signature, through JNI.
// Arguments are checked against the signature first; a call that does not match, a class or method
// the shell lacks, or a Java exception is logged (the exception cleared) and the call dropped, so
// the game goes on. Calls come from the game's main thread, which is attached to the VM if needed.
class JniNativeBridge : public NativeBridge {
public:
    explicit JniNativeBridge(JavaVM* vm) : mVm(vm) {}

    void callStaticVoidMethod(const std::string& classPath, const std::string& method,
                              const std::string& signature, const std::vector<Argument>& args) override;
    bool callStaticBooleanMethod(const std::string& classPath, const std::string& method,
                                 const std::string& signature) override;

    // The parameter types of a method signature, one JNI type character each ('L' for an object),
    // and its return type; false for a signature this bridge cannot call.
    static bool parseSignature(const std::string& signature, std::string& parameters, char& returnType);

private:
    JNIEnv* environment();
    jmethodID findMethod(JNIEnv* env, jclass& owner, const std::string& classPath, const std::string& method,
                         const std::string& signature);
    bool clearException(JNIEnv* env, const std::string& method);

    JavaVM* mVm;
};
