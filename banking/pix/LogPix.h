#pragma once
#include <QString>

namespace kolva::banking {

// The text with every credential it may carry masked: the values of the
// "Authorization" and "x-sandbox-token" header lines and of any "Bearer"
// token, the "client_secret", "access_token" and "refresh_token" fields of a
// form, and the members of those names of a JSON text (also JSON quoted in a
// string, and a value the text cuts before its closing quote).
QString MascararCredenciais(const QString &texto);

// The mask written in place of a credential.
inline QString MascaraCredencial() { return QStringLiteral("****"); }

// Appends "dd/mm/yy hh:nn:ss:zzz - " + line + CR LF to the file in UTF-8
// (created when missing, mode 0600; an existing file readable by others is
// made the owner's only). A failed write is ignored: the log never stops a
// payment request.
void AnexarLinhaLog(const QString &arquivo, const QString &linha);

} // namespace kolva::banking
