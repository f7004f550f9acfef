#pragma once

#include <QString>

// The maker's addresses that both programs' About pages open. The maker's server
// for this build is not known: the names are placeholders that reach nobody.
namespace MakerAddresses {

inline const QString HomePage = QStringLiteral("http://www.hexdune.example/");
inline const QString VersionHistoryPage = QStringLiteral("http://www.hexdune.example/vostrel/versionhistory.htm");
inline const QString TextScriptsPage = QStringLiteral("http://www.hexdune.example/vostrel/textscripts.htm");
inline const QString DonationPage = QStringLiteral("http://www.hexdune.example/donate.htm");
inline const QString ContactAddress = QStringLiteral("info@hexdune.example");

}  // namespace MakerAddresses
