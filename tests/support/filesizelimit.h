#ifndef FILESIZELIMIT_H
#define FILESIZELIMIT_H

#include <csignal>
#include <sys/resource.h>

// Limits the size of every file this process writes, so that a write breaks
// off the way it does on a full disk: with SIGXFSZ ignored, a write past the
// limit fails with EFBIG instead of ending the process. Both the limit and
// the signal's handling are restored when the guard goes.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // Whether the limit took effect.
    bool Active() const { return active; }

private:
    rlimit previous{};
    struct sigaction previousAction{};
    bool active = false;
};

#endif // FILESIZELIMIT_H
