// The signals that end TUVO from outside: SIGINT, SIGTERM, SIGHUP and SIGQUIT
// (sent, not typed: the terminal's own Ctrl+C arrives as a key). They are
// caught so that the work in progress ends as a Ctrl+C ends it (no output is
// left half-written, an append is cut back), the terminal is put back and the
// program exits with 128 plus the signal number. The handler only records the
// signal and wakes a waiting poll through a pipe; the long loops notice it where
// they look at the keyboard.
//
// SIGXFSZ is ignored: a write past the file-size limit (ulimit -f) then fails
// with EFBIG, a write error like a full disk, where the signal would kill the
// program in the middle of an output. Programs TUVO starts get the default back.
#pragma once

namespace tuvo::platform {

// Installs the handlers (before the terminal library, so that its own do not take their place)
// and ignores SIGXFSZ.
void catch_termination_signals();

// The termination signal caught so far, 0 while none.
int termination_signal();

// A descriptor that is readable once a termination signal has been caught (-1 before
// the handlers are installed), so that a poll waiting for keys or a child wakes at once.
int termination_wakeup_fd();

}  // namespace tuvo::platform
