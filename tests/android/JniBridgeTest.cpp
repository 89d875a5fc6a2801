// The Android bridge in a real JVM: the recording bridge class at the configured class path, every
// NativeUtils operation through JniNativeBridge, and what reached Java.
#include "JniNativeBridge.h"
#include "app/NativeUtils.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// libjvm.so: the one the build found, $JAVA_HOME's, the one behind `java` on the PATH, Debian's
// default, then any JDK under /usr/lib/jvm.
std::vector<fs::path> jvmCandidates() {
    // The order is the order of preference, since theVm() takes the first entry that exists and
    // loads. Nothing is checked for existence here.
    std::vector<fs::path> candidates;
    if (const char* hint = std::getenv("QUILLORY_JVM_HINT"); hint && *hint)
        candidates.emplace_back(hint);
    // An empty variable counts as unset; joined as it is, it would give the relative path
    // lib/server/libjvm.so.
    if (const char* home = std::getenv("JAVA_HOME"); home && *home)
        candidates.push_back(fs::path(home) / "lib/server/libjvm.so");
    if (const char* path = std::getenv("PATH")) {
        std::string dirs = path;
        // Walks the entries between colons. For "/a:/b", start 0 and end 2 give "/a", then start 3
        // and end 5 give "/b", and start 6 is past the size of 5, so the loop ends. The min()
        // turns "no more colons" into the end of the string.
        for (size_t start = 0; start <= dirs.size();) {
            const size_t end = std::min(dirs.find(':', start), dirs.size());
            std::error_code ec;
            // The java on the PATH is often a symbolic link, so it is resolved first:
            // /usr/bin/java may lead to <jdk>/bin/java, and two parents up is the JDK's own
            // folder. An entry without java sets ec and is passed over.
            const fs::path java = fs::canonical(fs::path(dirs.substr(start, end - start)) / "java", ec);
            if (!ec)
                candidates.push_back(java.parent_path().parent_path() / "lib/server/libjvm.so");
            start = end + 1;
        }
    }
    candidates.emplace_back("/usr/lib/jvm/default-java/lib/server/libjvm.so");
    std::error_code ec;
    // With ec given, a missing folder yields an empty loop instead of an exception.
    for (const auto& jdk : fs::directory_iterator("/usr/lib/jvm", ec))
        candidates.push_back(jdk.path() / "lib/server/libjvm.so");
    return candidates;
}

using CreateJavaVm = jint (*)(JavaVM**, void**, void*);

// One VM for the whole program: a process can create only one.
JavaVM* theVm(std::string& problem) {
    // These three remember the outcome of the first call, failure included, so later tests get the
    // same VM or the same message without a second attempt.
    static JavaVM* vm = nullptr;
    static std::string failure;
    static bool tried = false;
    if (tried) {
        problem = failure;
        return vm;
    }
    tried = true;
    CreateJavaVm create = nullptr;
    for (const fs::path& candidate : jvmCandidates()) {
        std::error_code ec;
        if (!fs::exists(candidate, ec))
            continue;
        // A library that does not load, or lacks the entry point, is passed over for the next
        // candidate. The chosen one is never unloaded, as the VM runs from it until the program
        // ends.
        if (void* library = dlopen(candidate.c_str(), RTLD_NOW | RTLD_GLOBAL)) {
            create = reinterpret_cast<CreateJavaVm>(dlsym(library, "JNI_CreateJavaVM"));
            if (create)
                break;
        }
    }
    if (!create) {
        // SetUp() looks for the opening words "no JDK" to skip the tests instead of failing them,
        // so the two texts must change together.
        failure = "no JDK installed (no libjvm.so found): install default-jdk-headless";
        problem = failure;
        return nullptr;
    }
    const char* classes = std::getenv("QUILLORY_JAVA_CLASSES");
    std::string classPath = std::string("-Djava.class.path=") + (classes ? classes : "");
    // -Xrs cuts down the JVM's own use of operating system signals, leaving those to the test
    // program.
    std::string noSignals = "-Xrs";
    JavaVMOption options[2];
    // The options hold bare pointers into classPath and noSignals, so both strings must outlive
    // the create call.
    options[0].optionString = classPath.data();
    options[1].optionString = noSignals.data();
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = 2;
    args.options = options;
    // An option the JVM does not know makes creation fail instead of being ignored.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    // Creating the VM also attaches the calling thread, which is why SetUp() can get its JNIEnv
    // with GetEnv alone.
    if (create(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        failure = "JNI_CreateJavaVM failed";
        vm = nullptr;
    }
    problem = failure;
    return vm;
}

// Gives each test the shared VM, a JniNativeBridge installed behind NativeUtils, and the log lines
// captured in mLog. Tests call NativeUtils, or a bridge directly, then read back what the Java
// class recorded with takeCalls().
class JniBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        // Returns before mVm is set, which TearDown() relies on to know that there is nothing to
        // undo.
        GTEST_SKIP() << "a JVM does not run under the address sanitizer";
#endif
        std::string problem;
        mVm = theVm(problem);
        if (!mVm) {
            // A machine without a JDK skips these tests, while a JVM that was found but would not
            // start is a real failure.
            if (problem.rfind("no JDK", 0) == 0)
                GTEST_SKIP() << problem;
            FAIL() << problem;
        }
        mVm->GetEnv(reinterpret_cast<void**>(&mEnv), JNI_VERSION_1_6);
        mClass = mEnv->FindClass(NativeUtils::BRIDGE_CLASS);
        ASSERT_NE(mClass, nullptr) << "the recording class " << NativeUtils::BRIDGE_CLASS
                                   << " is not on the class path";
        NativeBridge::setInstance(std::make_unique<JniNativeBridge>(mVm));
        engine::setLogToStderr(false);
        // The hook captures this fixture, so TearDown() must put the previous one back before the
        // fixture is destroyed.
        mPreviousHook = engine::setLogHook([this](const std::string& line) { mLog.push_back(line); });
        // The Java class outlives each test along with the VM, so calls recorded earlier are taken
        // and thrown away here.
        takeCalls();
    }
    void TearDown() override {
        // googletest runs TearDown() after a skipped or failed SetUp() too.
        if (!mVm)
            return;
        NativeBridge::setInstance(nullptr);
        engine::setLogHook(mPreviousHook);
        engine::setLogToStderr(true);
        mEnv->DeleteLocalRef(mClass);
    }

    std::vector<std::string> takeCalls() {
        jmethodID take = mEnv->GetStaticMethodID(mClass, "takeCalls", "()[Ljava/lang/String;");
        auto* calls = static_cast<jobjectArray>(mEnv->CallStaticObjectMethod(mClass, take));
        std::vector<std::string> taken;
        // A null array from Java reads as no calls.
        for (jsize i = 0; calls && i < mEnv->GetArrayLength(calls); ++i) {
            auto* call = static_cast<jstring>(mEnv->GetObjectArrayElement(calls, i));
            const char* text = mEnv->GetStringUTFChars(call, nullptr);
            // Copies the characters, because the pointer is no longer valid after the release on
            // the next line.
            taken.emplace_back(text);
            mEnv->ReleaseStringUTFChars(call, text);
            // This native thread never returns to Java, which would free local references, so they
            // are deleted by hand to keep them from piling up.
            mEnv->DeleteLocalRef(call);
        }
        mEnv->DeleteLocalRef(calls);
        return taken;
    }
    void setAnswer(const char* field, bool value) {
        // "Z" is JNI's code for a boolean field, so field must name a static boolean of the
        // recording class.
        mEnv->SetStaticBooleanField(mClass, mEnv->GetStaticFieldID(mClass, field, "Z"),
                                    value ? JNI_TRUE : JNI_FALSE);
    }
    bool logged(const std::string& text) const {
        for (const std::string& line : mLog) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    JavaVM* mVm = nullptr;
    JNIEnv* mEnv = nullptr;
    jclass mClass = nullptr;
    std::vector<std::string> mLog;
    engine::LogHook mPreviousHook;
};

TEST_F(JniBridgeTest, EveryOperationReachesItsStaticMethodWithItsArguments) {
    NativeUtils::signIn();
    NativeUtils::signOut();
    // The score does not fit in 32 bits, so a bridge that passed it as an int would record another
    // number.
    NativeUtils::submitScore("leaderboard_total_score", 123456789012L);
    NativeUtils::unlockAchievement("achievement_look_it_up");
    NativeUtils::incrementAchievement("achievement_hint", -3);
    NativeUtils::showAchievements();
    NativeUtils::showLeaderboards();
    NativeUtils::showLeaderboard("leaderboard_level");
    // initAd() has no line in the expected list: 14 calls are made and 13 are recorded.
    NativeUtils::initAd();
    NativeUtils::showAd();
    NativeUtils::hideAd();
    NativeUtils::showInterstitialAd();
    NativeUtils::hideInterstitialAd();
    // A two-byte and a three-byte UTF-8 character check that text survives the way into Java and
    // back.
    NativeUtils::unlockAchievement("caf\xc3\xa9 \xe2\x98\x85");
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{
                               "gameServicesSignIn",
                               "gameServicesSignOut",
                               "submitScore leaderboard_total_score 123456789012",
                               "unlockAchievement achievement_look_it_up",
                               "incrementAchievement achievement_hint -3",
                               "showAchievements",
                               "showLeaderboards",
                               "showLeaderboard leaderboard_level",
                               "showAd",
                               "hideAd",
                               "showInterstitialAd",
                               "hideInterstitialAd",
                               "unlockAchievement caf\xc3\xa9 \xe2\x98\x85",
                           }));
}

TEST_F(JniBridgeTest, TheSignInQueriesAnswerWhatTheShellSays) {
    // The two answers are set to opposites and then swapped, so a bridge that mixes up the queries
    // or gives a fixed answer fails.
    for (bool answer : {true, false}) {
        setAnswer("signedIn", answer);
        setAnswer("signInCancelled", !answer);
        EXPECT_EQ(NativeUtils::isSignedIn(), answer);
        EXPECT_EQ(NativeUtils::isSignInCancelled(), !answer);
    }
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"isSignedIn", "isSignInCancelled", "isSignedIn",
                                                     "isSignInCancelled"}));
}

TEST_F(JniBridgeTest, CallsTheShellCannotTakeAreLoggedAndDropped) {
    JniNativeBridge bridge(mVm);
    const std::string shell = NativeUtils::BRIDGE_CLASS;
    // One argument for a signature with two parameters.
    bridge.callStaticVoidMethod(shell, "submitScore", "(Ljava/lang/String;J)V", {std::string("board")});
    // The count fits this time, but a 32-bit integer stands where J asks for a 64-bit one.
    bridge.callStaticVoidMethod(shell, "submitScore", "(Ljava/lang/String;J)V",
                                {std::string("b"), int32_t{1}});
    bridge.callStaticVoidMethod(shell, "noSuchMethod", "()V", {});
    bridge.callStaticVoidMethod("org/nowhere/Missing", "showAd", "()V", {});
    // Here the call does reach Java, and the method answers this text by throwing; the bridge has
    // to clear that exception itself.
    bridge.callStaticVoidMethod(shell, "showLeaderboard", "(Ljava/lang/String;)V", {std::string("throws")});
    // A boolean call with a signature that returns V has no answer to give, so false is expected.
    EXPECT_FALSE(bridge.callStaticBooleanMethod(shell, "showAd", "()V"));
    EXPECT_TRUE(takeCalls().empty());
    EXPECT_TRUE(logged("does not fit its 1 arguments"));
    EXPECT_TRUE(logged("argument 2 of submitScore does not fit"));
    EXPECT_TRUE(logged("noSuchMethod ()V not found"));
    EXPECT_TRUE(logged("class org/nowhere/Missing not found"));
    EXPECT_TRUE(logged("showLeaderboard threw"));
    // With an exception pending most JNI calls are not allowed, so one left behind would spoil the
    // calls that follow.
    EXPECT_FALSE(mEnv->ExceptionCheck()) << "no exception is left pending";
    NativeUtils::showAd();
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"showAd"}) << "the bridge still works";
}

// Needs no VM and no fixture, so it runs even where the bridge tests are skipped.
TEST(JniSignature, ParsesTheTypesTheGameUses) {
    std::string parameters;
    char result = 0;
    EXPECT_TRUE(JniNativeBridge::parseSignature("(Ljava/lang/String;J)V", parameters, result));
    // One letter for each parameter: the String shrinks to L and the long stays J.
    EXPECT_EQ(parameters, "LJ");
    EXPECT_EQ(result, 'V');
    EXPECT_TRUE(JniNativeBridge::parseSignature("()Z", parameters, result));
    // The string still held "LJ" from the parse before, so this also shows that the output is
    // replaced and not added to.
    EXPECT_EQ(parameters, "");
    // In order: empty text, no result type, a class other than String, a double parameter, an int
    // result, a missing closing bracket, and text left over after the result.
    for (const char* bad : {"", "()", "(Ljava/lang/Object;)V", "(D)V", "()I", "(J", "(J)VV"})
        EXPECT_FALSE(JniNativeBridge::parseSignature(bad, parameters, result)) << bad;
}

} // namespace
