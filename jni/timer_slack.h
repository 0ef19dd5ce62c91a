// The render thread's timer slack.
#pragma once

#if defined(__linux__)  // Android included
#include <sys/prctl.h>
#endif

namespace luwave {

// Every frame ends in a sleep, which the kernel may stretch by the thread's
// timer slack (50 us by default): ask for the least, 1 ns, where the platform
// lets a thread choose. Affects the calling thread only.
inline void requestFineTimerSlack() {
#if defined(__linux__)
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
}

}  // namespace luwave
