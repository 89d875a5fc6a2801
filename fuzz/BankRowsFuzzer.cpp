// libFuzzer target: the rows of one letter bank as the bank query returns them, from a word
// database that may be damaged: any letters, words, NULLs and columns in any order.

#include "FuzzRow.h"
#include "engine/Log.h"
#include "store/WordDatabase.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogToStderr(false);
    engine::setLogHook([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<std::string> columns = {"BankLetters", "RequiredWord", "Word", "Difficulty",
                                                     "TimesUsed"};
    const uint8_t* at = data;
    const uint8_t* end = data + size;
    WordDatabase::BankRows rows;
    for (int row = 0; row < 64 && at < end; ++row) {
        FuzzRow fuzzRow(at, end, columns);
        rows.acceptRow(fuzzRow.columns(), fuzzRow.values(), fuzzRow.names());
    }
    const std::string required = rows.requiredOrFirst();
    return required.size() > size + 1 ? 1 : 0;
}
