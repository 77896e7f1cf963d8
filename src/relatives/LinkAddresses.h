#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "records/ProfileKey.h"

// The web and mail addresses that the links panel hands to the desktop.
namespace LinkAddresses {

// Scheme and host of the 23andMe web site.
inline const QString M23Domain = QStringLiteral("https://you.23andme.com");

// A link the browser may open: an http or https address with a host, as a
// normalised address; nullopt for anything else (file:, UNC paths, other
// schemes, no scheme), which could start a program.
std::optional<QString> SafeWebAddress(const QString& text);

// What a "Go" button does: open the address, or show the message; neither
// when there is nothing to open.
struct Opening {
    QString address;
    QString message;
};
// The DNA-profile link of the source shown (its name), or the address built
// from a bare id: a 23andMe compare page, or an Archived match page under the
// first Archived key of the keys and the domain.
Opening ProfileLinkOpening(const QString& source, const QString& link,
                           const QVector<ProfileKey>& keys, const QString& archivedDomain);
// The family-tree link of the source shown, or the 23andMe profile page of a bare id.
Opening TreeLinkOpening(const QString& source, const QString& link);

// A message to the mail program: the addresses (separated by ";") that may
// carry one, with subject and letter ("~" at its line ends) percent-encoded.
struct MailMessage {
    QString address;             // empty when no address could carry the message
    QStringList refused;         // typed addresses that are not plain mail addresses
    bool letterLeftOut = false;  // too long for a mail address: subject only
};
MailMessage MailtoAddress(const QString& addresses, const QString& subject, const QString& letter);
// A letter of more encoded characters goes by the clipboard only.
constexpr int kLongestMailBody = 2000;

}  // namespace LinkAddresses
