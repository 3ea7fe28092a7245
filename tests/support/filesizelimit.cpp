/*
 * Lowers the soft file-size limit while SIGXFSZ is ignored, and the destructor restores both only
 * when the limit took effect.
 */
#include "filesizelimit.h"

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    if (getrlimit(RLIMIT_FSIZE, &previous) != 0)
        return;
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // The signal is ignored before the limit drops, so no write in between can end the process.
    if (sigaction(SIGXFSZ, &ignore, &previousAction) != 0)
        return;
    rlimit limited = previous;
    limited.rlim_cur = bytes;
    active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    // On failure the old handler comes back, leaving nothing changed.
    if (!active)
        sigaction(SIGXFSZ, &previousAction, nullptr);
}

FileSizeLimit::~FileSizeLimit()
{
    if (!active)
        return;
    setrlimit(RLIMIT_FSIZE, &previous);
    sigaction(SIGXFSZ, &previousAction, nullptr);
}
