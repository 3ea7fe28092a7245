#ifndef SERVEDJSON_H
#define SERVEDJSON_H

#include <QJsonObject>
#include <QtGlobal>

// The JSON that sharing serves on the port, fetched as a program that polls
// it would; empty when no answer came within five seconds.
QJsonObject ServedJson(quint16 port);

#endif // SERVEDJSON_H
