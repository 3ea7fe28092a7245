#ifndef REGULARFILE_H
#define REGULARFILE_H

#include <QString>

class QFile;

// Documents and player lists are read only from regular files. Opening a
// named pipe for reading blocks until some program writes to it, which may
// be never, and a device such as /dev/zero never ends; folders cannot be
// read at all.
namespace RegularFile {

// Opens `file`, whose name is set, for reading when it names a regular file
// (a link to one counts). False otherwise, with the reason in *reason when
// that is given; nothing named by a pipe is opened, and no open blocks.
bool OpenForReading(QFile &file, QString *reason = nullptr);

}

#endif // REGULARFILE_H
