// libFuzzer target: rows of the resume database as a damaged or hand-edited file may give them
// (any text, NULLs, missing or repeated columns) read into the game record and the used words.

#include "FuzzRow.h"
#include "engine/Log.h"
#include "model/GameData.h"
#include "store/ResumeStore.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogToStderr(false);
    engine::setLogHook([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<std::string> resumeColumns = {
        "level_score", "total_score",          "timer",       "hints",      "hints_used", "level", "strikes",
        "letter_bank", "shuffled_letter_bank", "in_progress", "times_used", "mode"};
    const uint8_t* at = data;
    const uint8_t* end = data + size;
    FuzzRow resume(at, end, resumeColumns);
    GameData record;
    ResumeStore::applyResumeRow(record, resume.columns(), resume.values(), resume.names(), "60");
    (void)record.getLevel();
    (void)record.getTotalScore();
    (void)record.getTimeRemainingInt();

    static const std::vector<std::string> wordColumns = {"word1", "word2", "word3", "word24"};
    FuzzRow used(at, end, wordColumns);
    const std::vector<std::string> words =
        ResumeStore::usedWordsFromRow(used.columns(), used.values(), used.names());
    return words.size() > size ? 1 : 0;
}
