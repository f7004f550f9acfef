/*
 * Builds the About page: a large product title, a version label and five bold buttons, all centred
 * in one column. Four of the buttons open the maker's pages or a mail form through the desktop,
 * and the last one shows a message box. Hover feedback runs through AboutButton's MouseEnter and
 * MouseLeave signals: the two link buttons become underlined, and the two framed buttons change
 * their border colour and go back to black when the mouse leaves. SetProgramVersion must be called
 * before the label or the mail subject shows a version.
 */
#include "history-browser/aboutpage.h"

#include "common/makeraddresses.h"

#include "platform/dialogs/dialogs.h"
#include "platform/processes/processes.h"

#include <QEnterEvent>
#include <QLabel>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {

void OpenURL(const QString& address)
{
    platform::openWithDesktop(address);
}

void setFontLook(QWidget* widget, bool underlined)
{
    // The font starts from the widget's current font, so its family and size stay the same; bold
    // is always set, whether or not the text is underlined.
    QFont font = widget->font();
    font.setBold(true);
    font.setUnderline(underlined);
    widget->setFont(font);
}

void setInnerBorder(QWidget* widget, const char* colour)
{
    // Each call replaces the whole style sheet, so the colour set last wins. The padding keeps the
    // caption clear of the 2 px border.
    widget->setStyleSheet(QStringLiteral("QPushButton { border: 2px solid %1; padding: 6px; }").arg(QLatin1String(colour)));
}

}  // namespace

void AboutButton::enterEvent(QEnterEvent* event)
{
    // The base handler runs first, so the button's own hover handling is done before listeners
    // change its look.
    QPushButton::enterEvent(event);
    emit MouseEnter();
}

void AboutButton::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    emit MouseLeave();
}

AboutPage::AboutPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pageAbout"));
    auto* product = new QLabel(QStringLiteral("Vostrel"));
    QFont large = product->font();
    large.setPointSize(36);
    large.setBold(true);
    product->setFont(large);
    lblVersion = new QLabel;
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setTextFormat(Qt::PlainText);

    const auto button = [this](const char* name, const QString& caption) {
        // Each button is a child of the page, so the page owns it and deletes it.
        auto* created = new AboutButton(caption, this);
        created->setObjectName(QLatin1String(name));
        setFontLook(created, false);
        return created;
    };
    agbGoToWebsite = button("agbGoToWebsite", QStringLiteral("Go to the HEXDUNE website"));
    agbSendEmail = button("agbSendEmail", QStringLiteral("Contact HEXDUNE by Email"));
    agbCheckUpdate = button("agbCheckUpdate", QStringLiteral("Check for Update"));
    agbDonate = button("agbDonate", QStringLiteral("DONATE!"));
    agbExit = button("agbExit", QStringLiteral("I'm so happy!"));
    // These two buttons start with a black frame; the hover connections below recolour it.
    for (AboutButton* bordered : {agbCheckUpdate, agbDonate})
        setInnerBorder(bordered, "black");

    connect(agbGoToWebsite, &QPushButton::clicked, this, &AboutPage::agbGoToWebsiteClick);
    connect(agbSendEmail, &QPushButton::clicked, this, &AboutPage::agbSendEmailClick);
    connect(agbCheckUpdate, &QPushButton::clicked, this, &AboutPage::agbCheckUpdateClick);
    connect(agbDonate, &QPushButton::clicked, this, &AboutPage::agbDonateClick);
    connect(agbExit, &QPushButton::clicked, this, &AboutPage::agbExitClick);
    for (AboutButton* link : {agbGoToWebsite, agbSendEmail}) {
        // The button itself is the context object, so these connections end when the button is
        // destroyed.
        connect(link, &AboutButton::MouseEnter, link, [link] { setFontLook(link, true); });
        connect(link, &AboutButton::MouseLeave, link, [link] { setFontLook(link, false); });
    }
    // Blue on entry and black on exit; the Donate frame below turns red instead.
    connect(agbCheckUpdate, &AboutButton::MouseEnter, this, [this] { setInnerBorder(agbCheckUpdate, "blue"); });
    connect(agbCheckUpdate, &AboutButton::MouseLeave, this, [this] { setInnerBorder(agbCheckUpdate, "black"); });
    connect(agbDonate, &AboutButton::MouseEnter, this, [this] { setInnerBorder(agbDonate, "red"); });
    connect(agbDonate, &AboutButton::MouseLeave, this, [this] { setInnerBorder(agbDonate, "black"); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(product, 0, Qt::AlignHCenter);
    layout->addWidget(lblVersion, 0, Qt::AlignHCenter);
    for (AboutButton* each : {agbGoToWebsite, agbSendEmail, agbCheckUpdate, agbDonate, agbExit})
        layout->addWidget(each, 0, Qt::AlignHCenter);
    layout->addStretch();
}

void AboutPage::SetProgramVersion(const QString& version)
{
    ProgramVersion = version;
    // The label was set to plain text, so a version that contains markup is shown as written.
    lblVersion->setText(QStringLiteral("VERSION: ") + version);
}

void AboutPage::agbGoToWebsiteClick()
{
    OpenURL(MakerAddresses::HomePage);
}

void AboutPage::agbSendEmailClick()
{
    QUrl mail(QStringLiteral("mailto:") + MakerAddresses::ContactAddress);
    QUrlQuery query;
    // If SetProgramVersion was never called, ProgramVersion is empty and the subject ends with a
    // trailing blank.
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Vostrel ") + ProgramVersion);
    mail.setQuery(query);
    // FullyEncoded percent-encodes the query, so the blank in the subject is written as %20 in the
    // address handed to the desktop.
    OpenURL(mail.toString(QUrl::FullyEncoded));
}

void AboutPage::agbCheckUpdateClick()
{
    OpenURL(MakerAddresses::VersionHistoryPage);
}

void AboutPage::agbDonateClick()
{
    OpenURL(MakerAddresses::DonationPage);
}

void AboutPage::agbExitClick()
{
    platform::showInformation(QStringLiteral("That's because you are using Vostrel ;-)"));
}
