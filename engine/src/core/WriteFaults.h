#pragma once

// A test seam for crash tests: every step that changes a file (an SQLite write, truncate, sync or
// delete, a whole-file write or rename) is counted, and with QUILLORY_KILL_AT_WRITE=N the process
// kills itself with SIGKILL just before step N, so a kill lands inside a transaction. With N = 0 the
// steps are only counted: each is logged ("write step N") and the total printed at exit. With
// QUILLORY_KILL_FILE naming a file, a step number written into it while the game runs arms the kill
// too, so a test can aim at a moment it reached. Unset, nothing is
// installed and file access is SQLite's own.

namespace engine::detail {

// Installs the counting layer as SQLite's default file system when the variable asks for it.
// Call before any database is opened.
void installWriteFaults();
// One step that changes a file, taken outside SQLite.
void countWriteStep();

} // namespace engine::detail
