#pragma once
#include "platform/mail/MailMessage.h"

#include <vector>

namespace kolva::mail {

// Records what would be sent and answers with the result it was given.
class FakeMailSender : public MailSender {
public:
    struct Sent {
        SmtpAccount account;
        MailMessage message;
    };

    void answer(SendResult result) { m_result = std::move(result); }
    SendResult send(const SmtpAccount &account, const MailMessage &message) override
    {
        m_sent.push_back({account, message});
        return m_result;
    }
    const std::vector<Sent> &sent() const { return m_sent; }

private:
    SendResult m_result{true, QString()};
    std::vector<Sent> m_sent;
};

} // namespace kolva::mail
