#include "app/sharedialog.h"

#include <QPixmap>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>

#include "model/settingsstore.h"
#include "net/qrcode.h"
#include "net/shareaddresses.h"

namespace {

const char PortKey[] = "share_port";
const char AllInterfacesKey[] = "share_all_interfaces";

// About the side of the QR code on screen, in pixels: big enough for a
// phone held at arm's length.
constexpr int QrSide = 200;

// Letters and digits that cannot be mistaken for one another when read
// aloud or copied from a screen: no 0/O, 1/l/I.
const char CodeAlphabet[] = "abcdefghjkmnpqrstuvwxyz23456789";
constexpr int CodeLength = 8;

quint16 StoredPort(const QSettings &settings)
{
    const ShareSettings defaults;
    bool number = false;
    const int port = settings.value(QLatin1String(PortKey)).toInt(&number);
    if (!number || port < 1 || port > 65535)
        return defaults.port;
    return quint16(port);
}

bool StoredAllInterfaces(const QSettings &settings)
{
    const QVariant value = settings.value(QLatin1String(AllInterfacesKey), ShareSettings().allInterfaces);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return value.toString() != QLatin1String("false");
}

} // namespace

ShareDialog::ShareDialog(QWidget *parent, StartFunction start, StopFunction stop, AddressesFunction addresses)
    : QDialog(parent), start(std::move(start)), stop(std::move(stop)), addresses(std::move(addresses))
{
    Q_ASSERT(this->start && this->stop && this->addresses);
    setupUi(this);
    startButton = buttonBox->addButton(tr("&Start"), QDialogButtonBox::ActionRole);
    stopButton = buttonBox->addButton(tr("&Stop Sharing"), QDialogButtonBox::ActionRole);
    connect(startButton, &QPushButton::clicked, this, &ShareDialog::OnStart);
    connect(stopButton, &QPushButton::clicked, this, &ShareDialog::OnStop);
    connect(randomCodeButton, &QPushButton::clicked, this, &ShareDialog::OnRandomCode);

    const QSettings settings = SettingsStore();
    portSpinBox->setValue(StoredPort(settings));
    (StoredAllInterfaces(settings) ? allInterfacesButton : thisComputerButton)->setChecked(true);

    errorLabel->hide();
    ShowState();
}

void ShareDialog::ShowStarted(const ShareSettings &settings)
{
    portSpinBox->setValue(settings.port);
    (settings.allInterfaces ? allInterfacesButton : thisComputerButton)->setChecked(true);
    codeEdit->setText(settings.accessCode);
    started = true;
    errorLabel->hide();
    urls = ShareAddresses::Urls(settings, addresses());
    ShowAddresses();
    ShowState();
    buttonBox->button(QDialogButtonBox::Close)->setFocus();
}

ShareSettings ShareDialog::Settings() const
{
    ShareSettings settings;
    settings.port = quint16(portSpinBox->value());
    settings.allInterfaces = allInterfacesButton->isChecked();
    settings.accessCode = codeEdit->text();
    return settings;
}

void ShareDialog::OnStart()
{
    Q_ASSERT(!started);
    const ShareSettings settings = Settings();
    QString error;
    if (!start(settings, &error)) {
        // The values stay as they are, so that only the one at fault needs
        // changing.
        Q_ASSERT(!error.isEmpty());
        errorLabel->setText(error);
        errorLabel->show();
        FitHeight();
        return;
    }

    // What last worked is what to offer next time.
    QSettings stored = SettingsStore();
    stored.setValue(QLatin1String(PortKey), int(settings.port));
    stored.setValue(QLatin1String(AllInterfacesKey), settings.allInterfaces);

    ShowStarted(settings);
}

void ShareDialog::OnStop()
{
    Q_ASSERT(started);
    stop();
    started = false;
    urls.clear();
    // The values it ran with stay, ready to start again.
    ShowState();
    startButton->setFocus();
}

void ShareDialog::OnRandomCode()
{
    QString code;
    for (int i = 0; i < CodeLength; ++i)
        code += QLatin1Char(CodeAlphabet[QRandomGenerator::system()->bounded(int(sizeof CodeAlphabet) - 1)]);
    codeEdit->setText(code);
}

void ShareDialog::ShowState()
{
    // Nothing can change while sharing runs.
    for (QWidget *input : {static_cast<QWidget *>(portSpinBox), static_cast<QWidget *>(allInterfacesButton),
                           static_cast<QWidget *>(thisComputerButton), static_cast<QWidget *>(codeEdit),
                           static_cast<QWidget *>(randomCodeButton)})
        input->setEnabled(!started);
    startButton->setVisible(!started);
    startButton->setDefault(!started);
    stopButton->setVisible(started);
    buttonBox->button(QDialogButtonBox::Close)->setDefault(started);
    addressesPanel->setVisible(started);
    FitHeight();
}

void ShareDialog::ShowAddresses()
{
    Q_ASSERT(!urls.isEmpty());
    // 127.0.0.1 names whatever device opens it: on a phone, the phone.
    const bool onNetwork = !QHostAddress(urls.first().host()).isLoopback();
    addressesIntro->setText(onNetwork ? tr("Open one of these addresses in a browser on the same network:")
                                      : tr("Open this address in a browser on this computer:"));
    QStringList links;
    for (const QUrl &url : std::as_const(urls)) {
        const QString address = url.toString(QUrl::FullyEncoded).toHtmlEscaped();
        links.append(QStringLiteral("<a href=\"%1\">%1</a>").arg(address));
    }
    addressesLabel->setText(links.join(QLatin1String("<br>")));
    localNote->setVisible(!onNetwork);

    QImage code;
    if (onNetwork) {
        const QString first = urls.first().toString(QUrl::FullyEncoded);
        const int modulesWide = QrCode::Image(first, 1).width();
        code = QrCode::Image(first, qMax(1, QrSide / qMax(1, modulesWide)));
    }
    qrLabel->setPixmap(QPixmap::fromImage(code));
    qrLabel->setVisible(!code.isNull());
    qrCaption->setVisible(!code.isNull());
}

void ShareDialog::FitHeight()
{
    // adjustSize() works the height out at the size hint's own width, which
    // is narrower than the dialog's least: the wrapped lines would take more
    // height there than they do here, and the layout would hand the surplus
    // out as a blank gap.
    adjustSize();
    if (hasHeightForWidth())
        resize(width(), heightForWidth(width()));
}
