#ifndef READONLYFOLDER_H
#define READONLYFOLDER_H

#include <QString>

#include <linux/capability.h>

// Makes a folder read-only while the guard lives: no file can be made in it,
// while the files already inside stay as writable as their own permissions
// say. Root is not bound by permissions, so there the process also gives up
// the power to override them (it keeps the power to take it back, which the
// guard does when it goes).
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    // Whether making a file in the folder really fails, found by trying.
    bool Enforced() const;

private:
    QString path;
    bool capabilitiesLowered = false;
    __user_cap_data_struct savedCapabilities[2]{};
};

#endif // READONLYFOLDER_H
