/*
 * Turns a class path, method name and type signature into a static Java call. The signature is
 * parsed and matched against the arguments before JNI is touched; then the thread's environment is
 * fetched, arguments are converted, the method is looked up and called, and a Java exception is
 * cleared. A failed check or lookup drops the call, and a query then answers false. Class and
 * method are looked up anew on each call, so no JNI reference is held between calls.
 */
#include "JniNativeBridge.h"

#include "engine/Log.h"

#include <memory>

namespace {

constexpr const char* STRING_TYPE = "Ljava/lang/String;";

// Local references made for one call, deleted when it returns.
class LocalRefs {
public:
    explicit LocalRefs(JNIEnv* env) : mEnv(env) {}
    // A thread attached from native code has no Java frame to return to, so without these deletes
    // its local references would pile up until it detaches.
    ~LocalRefs() {
        for (jobject ref : mRefs)
            mEnv->DeleteLocalRef(ref);
    }
    LocalRefs(const LocalRefs&) = delete;
    LocalRefs& operator=(const LocalRefs&) = delete;
    // Null passes through unrecorded, so a JNI result can be wrapped before it is checked.
    template <class T> T keep(T ref) {
        if (ref)
            mRefs.push_back(ref);
        return ref;
    }

private:
    JNIEnv* mEnv;
    std::vector<jobject> mRefs;
};

} // namespace

// For "(Ljava/lang/String;I)V" the string type takes 18 characters, moving i from 1 to 19, and 'I'
// moves it to 20, the ')'. The result is parameters "LI" and return type 'V'. On false, parameters
// may hold the part read so far.
bool JniNativeBridge::parseSignature(const std::string& signature, std::string& parameters,
                                     char& returnType) {
    parameters.clear();
    if (signature.size() < 3 || signature.front() != '(')
        return false;
    size_t i = 1;
    while (i < signature.size() && signature[i] != ')') {
        if (signature.compare(i, std::char_traits<char>::length(STRING_TYPE), STRING_TYPE) == 0) {
            parameters += 'L';
            i += std::char_traits<char>::length(STRING_TYPE);
        } else if (signature[i] == 'I' || signature[i] == 'J' || signature[i] == 'Z') {
            parameters += signature[i++];
        } else {
            return false; // only what the game passes: strings, int, long, boolean
        }
    }
    // Exactly one character must follow the ')'. A missing ')' fails here too, since i then equals
    // the size.
    if (i + 2 != signature.size())
        return false;
    returnType = signature[i + 1];
    return returnType == 'V' || returnType == 'Z';
}

JNIEnv* JniNativeBridge::environment() {
    if (!mVm)
        return nullptr;
    JNIEnv* env = nullptr;
    const jint state = mVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    // A thread the VM does not know is attached on its first call and stays attached, so later
    // calls get their environment from GetEnv alone.
    if (state == JNI_EDETACHED && mVm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
        env = nullptr;
    if (!env)
        engine::log("JniNativeBridge: no JNI environment on this thread");
    return env;
}

// Few JNI functions may be called while an exception is pending, so this runs right after each
// lookup or Java call. The method text only labels the log line; findMethod() passes a class path
// for it.
bool JniNativeBridge::clearException(JNIEnv* env, const std::string& method) {
    if (!env->ExceptionCheck())
        return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    engine::log("JniNativeBridge: %s threw; the call is dropped", method.c_str());
    return true;
}

// owner can be set even when the result is null (class found, method not), so the caller must
// release it in both cases.
jmethodID JniNativeBridge::findMethod(JNIEnv* env, jclass& owner, const std::string& classPath,
                                      const std::string& method, const std::string& signature) {
    owner = env->FindClass(classPath.c_str());
    if (clearException(env, classPath) || !owner) {
        engine::log("JniNativeBridge: class %s not found", classPath.c_str());
        return nullptr;
    }
    jmethodID id = env->GetStaticMethodID(owner, method.c_str(), signature.c_str());
    if (clearException(env, method) || !id) {
        engine::log("JniNativeBridge: %s.%s %s not found", classPath.c_str(), method.c_str(),
                    signature.c_str());
        return nullptr;
    }
    return id;
}

void JniNativeBridge::callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                           const std::string& signature, const std::vector<Argument>& args) {
    std::string parameters;
    char returnType = 0;
    if (!parseSignature(signature, parameters, returnType) || returnType != 'V' ||
        parameters.size() != args.size()) {
        engine::log("JniNativeBridge: %s %s does not fit its %zu arguments; not called", method.c_str(),
                    signature.c_str(), args.size());
        return;
    }
    JNIEnv* env = environment();
    if (!env)
        return;
    // Declared before the conversions so that a return halfway through the loop still frees the
    // strings already made.
    LocalRefs refs(env);
    std::vector<jvalue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        const Argument& arg = args[i];
        // The signature letter and the type held must agree exactly: an int64_t given for 'I' is
        // refused, not narrowed.
        if (parameters[i] == 'L' && std::holds_alternative<std::string>(arg)) {
            values[i].l = refs.keep(env->NewStringUTF(std::get<std::string>(arg).c_str()));
        } else if (parameters[i] == 'I' && std::holds_alternative<int32_t>(arg)) {
            values[i].i = std::get<int32_t>(arg);
        } else if (parameters[i] == 'J' && std::holds_alternative<int64_t>(arg)) {
            values[i].j = std::get<int64_t>(arg);
        } else {
            engine::log("JniNativeBridge: argument %zu of %s does not fit %s; not called", i + 1,
                        method.c_str(), signature.c_str());
            return;
        }
    }
    jclass owner = nullptr;
    jmethodID id = findMethod(env, owner, classPath, method, signature);
    // Kept before id is tested, so the class reference is freed when the method is missing as
    // well.
    refs.keep(owner);
    if (!id)
        return;
    env->CallStaticVoidMethodA(owner, id, values.data());
    clearException(env, method);
}

bool JniNativeBridge::callStaticBooleanMethod(const std::string& classPath, const std::string& method,
                                              const std::string& signature) {
    std::string parameters;
    char returnType = 0;
    // A query takes no arguments, so "()Z" is the one signature that passes.
    if (!parseSignature(signature, parameters, returnType) || returnType != 'Z' || !parameters.empty()) {
        engine::log("JniNativeBridge: %s %s is not a query; not called", method.c_str(), signature.c_str());
        return false;
    }
    JNIEnv* env = environment();
    if (!env)
        return false;
    LocalRefs refs(env);
    jclass owner = nullptr;
    jmethodID id = findMethod(env, owner, classPath, method, signature);
    refs.keep(owner);
    if (!id)
        return false;
    const jboolean answer = env->CallStaticBooleanMethod(owner, id);
    // clearException() comes first on purpose: after a throw the answer means nothing, and testing
    // the answer first would skip the clearing whenever it was false.
    return !clearException(env, method) && answer == JNI_TRUE;
}
