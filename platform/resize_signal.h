// The terminal's resize signal (SIGWINCH) through a self-pipe: a wait for keys
// or for a child program polls resize_wakeup_fd() beside its other descriptors
// and so sees a resize at once, rather than when something next is drawn.
#pragma once

namespace tuvo::platform {

// Installs the handler (before the terminal library, so that its own does not take its place).
void catch_resize_signal();

// A descriptor that is readable after a resize not yet taken (-1 before the handler is installed).
int resize_wakeup_fd();

// Whether the terminal was resized since the last call; empties the pipe.
bool take_resize();

}  // namespace tuvo::platform
