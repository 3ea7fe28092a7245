/*
 * Takes write permission off a folder for owner, group and others, keeping read and search, and
 * restores owner write when the guard ends. If the effective user is root, it also clears the
 * capabilities that override and bypass file permissions from the effective set through raw
 * capget/capset, keeping the rest so the destructor can put the saved sets back. Enforced checks
 * the outcome by trying to create a file.
 */
#include "readonlyfolder.h"

#include <QDir>
#include <QFile>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

__user_cap_header_struct CapabilityHeader()
{
    // Version 3 exchanges two data structs (64 capability bits), hence the arrays of two; pid 0
    // means the calling thread.
    return {_LINUX_CAPABILITY_VERSION_3, 0};
}

bool GetCapabilities(__user_cap_data_struct *data)
{
    __user_cap_header_struct header = CapabilityHeader();
    return syscall(SYS_capget, &header, data) == 0;
}

bool SetCapabilities(__user_cap_data_struct *data)
{
    __user_cap_header_struct header = CapabilityHeader();
    return syscall(SYS_capset, &header, data) == 0;
}

const QFile::Permissions ReadAndSearch = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                         | QFile::ReadOther | QFile::ExeOther;

} // namespace

ReadOnlyFolder::ReadOnlyFolder(const QString &path) : path(path)
{
    QFile::setPermissions(path, ReadAndSearch);
    if (geteuid() != 0 || !GetCapabilities(savedCapabilities))
        return;
    // Only the first word's effective set is changed; the permitted set stays, which is what
    // allows restoring later.
    __user_cap_data_struct lowered[2] = {savedCapabilities[0], savedCapabilities[1]};
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    capabilitiesLowered = SetCapabilities(lowered);
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (capabilitiesLowered)
        SetCapabilities(savedCapabilities);
    QFile::setPermissions(path, ReadAndSearch | QFile::WriteOwner);
}

bool ReadOnlyFolder::Enforced() const
{
    QFile probe(QDir(path).filePath(QStringLiteral("probe")));
    // Failing to create the probe counts as enforced; otherwise it is removed again.
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return true;
    probe.close();
    probe.remove();
    return false;
}
