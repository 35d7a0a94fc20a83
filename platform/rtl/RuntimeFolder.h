#pragma once
// The per-user runtime folder the desktop libraries expect in XDG_RUNTIME_DIR.
// Sessions started without a desktop login (a terminal over ssh, a cron job,
// the test runner) lack it, and the toolkit then warns on every run.

namespace kolva::rtl {

// When XDG_RUNTIME_DIR is unset, uses "<temp>/runtime-<user>" (the folder the
// toolkit falls back to), creating it readable by its owner only; a folder of
// that name owned by another user or open to others is left alone and the
// variable stays unset. Call before the application object is created.
void ensureRuntimeFolder();

} // namespace kolva::rtl
