/*
 * Builds the About dialog in code: a picture, the program name, a slogan and a version box above a
 * column of styled buttons that open the maker's pages or close the dialog. The constructor lays
 * out the widgets, wires each button's click and then calls FormCreate, which reads the program's
 * own version into the label and starts the online version check when the caller asks for it.
 * Every button made by GlassButton sends its Enter and Leave events through this dialog's
 * eventFilter. There they are underlined or get a recoloured border while the pointer is over
 * them.
 */
#include "clipboard-manager/aboutvostrel.h"

#include "clipboard-manager/icons.h"
#include "common/makeraddresses.h"
#include "common/versioncheck.h"
#include "common/vostrelcommon.h"
#include "platform/processes/processes.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Background colour in every button's stylesheet; SetInnerBorder changes only the border colour
// around it.
const QColor ButtonColour(0, 79, 117);

}  // namespace

// The fixed-size hint together with setFixedSize keeps the dialog at 466 x 343.
TformAbout::TformAbout(bool versionCheckDue, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("formAbout"));
    setWindowTitle(QStringLiteral("About Vostrel"));
    setFixedSize(466, 343);
    // The white Window colour set below only shows because auto-fill background is on.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto* layout = new QVBoxLayout(this);
    auto* picture = new QLabel(this);
    picture->setPixmap(Icons::programIcon().pixmap(64, 64));
    picture->setAlignment(Qt::AlignCenter);
    auto* product = new QLabel(QStringLiteral("Vostrel"), this);
    QFont large(QStringLiteral("Tahoma"), 28);
    large.setBold(true);
    product->setFont(large);
    product->setAlignment(Qt::AlignCenter);
    auto* slogan = new QLabel(QStringLiteral("Everything you copy, kept for you.\nHEXDUNE Software"), this);
    slogan->setAlignment(Qt::AlignCenter);
    auto* versionBox = new QFrame(this);
    // QLabel derives from QFrame, so this QFrame rule also reaches the version label inside the
    // box.
    versionBox->setStyleSheet(QStringLiteral("QFrame { background: rgb(159, 224, 255); border-radius: 8px; }"));
    auto* versionLayout = new QVBoxLayout(versionBox);
    lblVersion = new QLabel(versionBox);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setAlignment(Qt::AlignCenter);
    versionLayout->addWidget(lblVersion);
    layout->addWidget(picture);
    layout->addWidget(product);
    layout->addWidget(slogan);
    layout->addWidget(versionBox);

    agbGoToWebsite = GlassButton("agbGoToWebsite", QStringLiteral("Go to the HEXDUNE website"));
    agbSendEmail = GlassButton("agbSendEmail", QStringLiteral("Contact HEXDUNE by Email"));
    agbCheckUpdate = GlassButton("agbCheckUpdate", QStringLiteral("Check for Update"));
    agbDonate = GlassButton("agbDonate", QStringLiteral("DONATE!"));
    agbExit = GlassButton("agbExit", QStringLiteral("I'm so happy!"));
    agbDonateDummy = GlassButton("agbDonateDummy", QString());
    agbExitDummy = GlassButton("agbExitDummy", QString());
    agbDonateDummy->hide();
    agbExitDummy->hide();
    for (QPushButton* button : {agbGoToWebsite, agbSendEmail, agbCheckUpdate, agbDonate, agbExit})
        layout->addWidget(button);

    connect(agbGoToWebsite, &QPushButton::clicked, this, [] { OpenURL(MakerAddresses::HomePage); });
    connect(agbSendEmail, &QPushButton::clicked, this, [this] {
        // The subject is percent-encoded so that spaces and other characters in the version
        // survive in the mailto address; OwnVersion is read when the button is clicked, after
        // FormCreate has set it.
        OpenURL(QStringLiteral("mailto:") + MakerAddresses::ContactAddress + QStringLiteral("?subject=")
                + QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("Vostrel ") + OwnVersion)));
    });
    connect(agbCheckUpdate, &QPushButton::clicked, this, [] { OpenURL(MakerAddresses::VersionHistoryPage); });
    connect(agbDonate, &QPushButton::clicked, this, [] { OpenURL(MakerAddresses::DonationPage); });
    connect(agbDonateDummy, &QPushButton::clicked, this, [] { OpenURL(MakerAddresses::DonationPage); });
    connect(agbExit, &QPushButton::clicked, this, &QDialog::accept);
    connect(agbExitDummy, &QPushButton::clicked, this, &QDialog::accept);

    // Runs last because it writes into lblVersion, which must already exist.
    FormCreate(versionCheckDue);
}

QPushButton* TformAbout::GlassButton(const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    QFont font(QStringLiteral("Tahoma"));
    font.setBold(true);
    button->setFont(font);
    button->setCursor(Qt::PointingHandCursor);
    // Installing the dialog as filter is how eventFilter sees the pointer enter and leave this
    // button.
    button->installEventFilter(this);
    SetInnerBorder(button, Qt::black);
    return button;
}

void TformAbout::SetInnerBorder(QPushButton* button, const QColor& colour)
{
    // Replaces the whole stylesheet, so background, text colour, radius and padding are restated
    // each time only the border changes; name() gives #rrggbb, e.g. #004f75 for ButtonColour.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: 1px solid %2;"
                                         " border-radius: 6px; padding: 4px; }")
                              .arg(ButtonColour.name(), colour.name()));
}

void TformAbout::FormCreate(bool versionCheckDue)
{
    // The version text is kept in OwnVersion because both the label and the e-mail subject use it.
    OwnVersion = VostrelCommon::FileVersionText(QString());
    lblVersion->setText(QStringLiteral("VERSION: ") + OwnVersion);
    // The online check runs only when the caller says it is due.
    if (versionCheckDue)
        VersionCheck::CheckForNewVersion(OwnVersion, false);
}

void TformAbout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Resets the donate border to black each time the dialog is shown, so a red border from an
    // earlier hover is not shown again.
    SetInnerBorder(agbDonate, Qt::black);
}

bool TformAbout::eventFilter(QObject* watched, QEvent* event)
{
    const bool entered = event->type() == QEvent::Enter;
    // Every event other than Enter and Leave goes straight to the base class.
    if (!entered && event->type() != QEvent::Leave)
        return QDialog::eventFilter(watched, event);
    // The cast holds because GlassButton installs this filter, and only on push buttons.
    auto* button = static_cast<QPushButton*>(watched);
    if (button == agbGoToWebsite || button == agbSendEmail) {
        QFont font = button->font();
        font.setUnderline(entered);
        button->setFont(font);
    } else if (button == agbCheckUpdate) {
        SetInnerBorder(button, entered ? QColor(Qt::blue) : QColor(Qt::black));
    } else if (button == agbDonate || button == agbDonateDummy) {
        // Hovering either donate button recolours agbDonate's border: red while the pointer is
        // inside, black after it leaves.
        SetInnerBorder(agbDonate, entered ? QColor(Qt::red) : QColor(Qt::black));
    }
    // The base result is returned even for hover events handled here, so the buttons still receive
    // Enter and Leave themselves.
    return QDialog::eventFilter(watched, event);
}

void TformAbout::OpenURL(const QString& address)
{
    // Web pages and mailto addresses alike go to the desktop's opener.
    platform::openWithDesktop(address);
}
