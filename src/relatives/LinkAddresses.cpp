/*
 * Builds the addresses behind the links panel's buttons as text; nothing is opened here. A full
 * link has to pass SafeWebAddress, while a bare id is percent-encoded and set into the address
 * pattern of its source. Mail recipients are checked one by one, so a refused address does not
 * stop the others.
 */
#include "relatives/LinkAddresses.h"

#include <QUrl>

#include "common/TextHelpers.h"

namespace LinkAddresses {

namespace {

// Percent-encoding yields ASCII only, so the Latin-1 conversion loses nothing. Separators are
// encoded too: "a/b c" becomes "a%2Fb%20c".
QString Encoded(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

bool Is(const QString& source, const char* name) {
    return source.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

Opening Checked(const QString& link) {
    if (link.trimmed().isEmpty()) return {};
    if (const std::optional<QString> address = SafeWebAddress(link)) return {*address, {}};
    return {{}, link.trimmed() + " is not a web address"};
}

std::optional<QString> ArchivedKey(const QVector<ProfileKey>& keys) {
    for (const ProfileKey& key : keys) {
        if (Is(key.SourceName, "Archived")) return key.ProfileKey;
    }
    return std::nullopt;
}

// A plain address: one "@", nothing that would end it or add to the message.
bool IsPlainMailAddress(const QString& address) {
    static const QString kForbidden = QStringLiteral("?&#%\"<>,;");
    if (address.count('@') != 1 || address.startsWith('@') || address.endsWith('@')) return false;
    for (const QChar c : address) {
        if (c.isSpace() || c.category() == QChar::Other_Control || kForbidden.contains(c))
            return false;
    }
    return true;
}

}  // namespace

std::optional<QString> SafeWebAddress(const QString& text) {
    const QUrl url(text.trimmed(), QUrl::TolerantMode);
    // Text without a scheme, such as "example.com/x", parses as a relative path and has no host,
    // so it is refused here.
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    if (url.scheme() != "http" && url.scheme() != "https") return std::nullopt;
    return url.toString(QUrl::FullyEncoded);
}

Opening ProfileLinkOpening(const QString& source, const QString& link,
                           const QVector<ProfileKey>& keys, const QString& archivedDomain) {
    // A link containing "http" anywhere is taken as a full address, whatever the source.
    if (Globals::Contains(link, "http")) return Checked(link);
    const QString id = Encoded(link.trimmed());
    if (Is(source, "23andMe")) return {M23Domain + "/tools/compare/match/?remote_id=" + id, {}};
    // A bare id of another source gives neither address nor message.
    if (!Is(source, "Archived")) return {};
    const std::optional<QString> key = ArchivedKey(keys);
    if (!key) return {{}, "Set Archived test id value in Profiles"};
    // The domain comes from the caller, so the finished address is checked like a typed link:
    // without http or https and a host it gives the message.
    return Checked(archivedDomain + "/tests/" + Encoded(key->trimmed()) + "/match/" + id);
}

Opening TreeLinkOpening(const QString& source, const QString& link) {
    if (Is(source, "23andMe") && !Globals::Contains(link, "http"))
        return {M23Domain + "/profile/" + Encoded(link.trimmed()) + "/", {}};
    return Checked(link);
}

MailMessage MailtoAddress(const QString& addresses, const QString& subject, const QString& letter) {
    MailMessage message;
    QStringList recipients;
    for (const QString& typed : addresses.split(';')) {
        const QString address = typed.trimmed();
        if (address.isEmpty()) continue;
        // The second argument lists characters left as typed; without it "@" would become "%40".
        if (IsPlainMailAddress(address))
            recipients.append(QString::fromLatin1(QUrl::toPercentEncoding(address, "@!$'*+-._~")));
        else
            message.refused.append(address);
    }
    // The refused addresses are still reported when no recipient is left.
    if (recipients.isEmpty()) return message;
    // The replacement works on a copy, since QString::replace changes its string. Each "~" becomes
    // "%0D%0A", so a line end counts as six characters towards the limit.
    const QString body = Encoded(QString(letter).replace("~", "\r\n"));
    message.letterLeftOut = body.size() > kLongestMailBody;
    message.address = "mailto:" + recipients.join(',') + "?subject=" + Encoded(subject);
    if (!message.letterLeftOut) message.address += "&body=" + body;
    return message;
}

}  // namespace LinkAddresses
