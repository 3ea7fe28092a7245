#ifndef STARTUPTRANSLATORS_H
#define STARTUPTRANSLATORS_H

#include <QTranslator>

// The catalogues of the language the window would start in, installed while
// this lives: for the program's work without a window, whose help and files
// then read as the window would word them.
class StartupTranslators
{
public:
    StartupTranslators();
    StartupTranslators(const StartupTranslators &) = delete;
    StartupTranslators &operator=(const StartupTranslators &) = delete;

private:
    QTranslator qt;
    QTranslator chinese;
};

#endif // STARTUPTRANSLATORS_H
