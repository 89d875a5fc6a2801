#pragma once

// A test seam for crash tests: every step that changes a file (an SQLite write, truncate, sync or
// delete, a whole-file write or rename) is counted, and with QUILLORY_KILL_AT_WRITE=N the process
// kills itself with SIGKILL just before step N, so a kill lands inside a transaction. With N = 0 the
// steps are only counted and the total is printed to standard error at exit. Unset, nothing is
// installed and file access is SQLite's own.

namespace engine::detail {

// Installs the counting layer as SQLite's default file system when the variable asks for it.
// Call before any database is opened.
void installWriteFaults();
// One step that changes a file, taken outside SQLite.
void countWriteStep();

} // namespace engine::detail
