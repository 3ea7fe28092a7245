#ifndef ABOUTDIALOG_H
#define ABOUTDIALOG_H

#include <QDialog>

#include "ui_aboutdialog.h"

// Shows the product's icon, name, version, platform and maker.
class AboutDialog : public QDialog, public Ui_AboutDialog
{
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent);

    // The maker's web site, linked from the information text.
    static const char *const MakerSite;
    // The platform the program was built for, as the information text names it.
    static QString Platform();
};

#endif // ABOUTDIALOG_H
