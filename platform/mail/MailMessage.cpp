/*
 * Splits a text into addresses and tests single addresses; the split does not validate, so
 * isValidAddress remains a separate step.
 */
#include "platform/mail/MailMessage.h"

#include <QRegularExpression>

namespace kolva::mail {

QList<MailAddress> parseAddressList(const QString &text)
{
    QList<MailAddress> list;
    static const QRegularExpression separators(QStringLiteral("[;,]"));
    for (const QString &part : text.split(separators, Qt::SkipEmptyParts)) {
        const QString address = part.trimmed();
        if (!address.isEmpty())
            list.push_back({address, QString()});
    }
    return list;
}

bool isValidAddress(const QString &address)
{
    // The anchors make the whole text match, and the domain needs a dot: "x@y" fails.
    static const QRegularExpression plain(QRegularExpression::anchoredPattern(
        QStringLiteral("[^\\s<>()\\[\\]\\\\,;:\"@]+@[^\\s<>()\\[\\]\\\\,;:\"@]+\\.[^\\s<>()\\[\\]\\\\,;:\"@]+")));
    return plain.match(address).hasMatch();
}

} // namespace kolva::mail
