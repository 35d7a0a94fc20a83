#pragma once
#include "platform/mail/MailMessage.h"

namespace kolva::mail {

// SMTP through libcurl: plain, STARTTLS (required, not opportunistic) or
// implicit TLS, the peer's certificate always verified; authentication when
// the account asks for it; a multipart message with the UTF-8 body and the
// attachments (base64, names in RFC 2231 form when not plain ASCII).
// Blocks until the server has answered or the time-out has passed.
class CurlMailSender : public MailSender {
public:
    SendResult send(const SmtpAccount &account, const MailMessage &message) override;
};

} // namespace kolva::mail
