#pragma once

// A platform side for screen tests: records every call as "method arg ..." and answers the
// sign-in query as the test says.

#include "NativeBridge.h"

#include <string>
#include <vector>

namespace testsupport {

class RecordingBridge : public NativeBridge {
public:
    RecordingBridge(std::vector<std::string>& calls, const bool& signedIn)
        : mCalls(calls), mSignedIn(signedIn) {}
    void callStaticVoidMethod(const std::string&, const std::string& method, const std::string&,
                              const std::vector<Argument>& args) override {
        std::string call = method;
        for (const Argument& arg : args) {
            call += ' ';
            call += std::visit([](const auto& value) { return text(value); }, arg);
        }
        mCalls.push_back(call);
    }
    bool callStaticBooleanMethod(const std::string&, const std::string& method, const std::string&) override {
        mCalls.push_back(method);
        return method == "isSignedIn" && mSignedIn;
    }

private:
    static std::string text(const std::string& value) { return value; }
    template <class Number> static std::string text(Number value) { return std::to_string(value); }

    std::vector<std::string>& mCalls;
    const bool& mSignedIn;
};

} // namespace testsupport
